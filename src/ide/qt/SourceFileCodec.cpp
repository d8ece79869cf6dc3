/*
 * Keeps a file as two parallel lists, the raw bytes of each line and the text the editor shows for
 * it, and turns one into the other. Decode picks the encoding and hands over to Fill, which builds
 * both lists. Encode compares the edited lines with the shown ones, copies the raw bytes where a
 * line matches and runs EncodeLine where it does not. Index i must mean the same line in both
 * lists, since Encode and ConvertToUtf8 use it across them.
 */
#include "ide/qt/SourceFileCodec.h"

#include <algorithm>

#include <QStringDecoder>
#include <QStringEncoder>

#include "ide/LineMatch.h"
#include "util/Utf8.h"

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char16_t kNulStandIn = 0x2400;
constexpr char16_t kSeparatorStandIn = 0x204B;

bool StartsWith(const std::string& bytes, const char* prefix) { return bytes.rfind(prefix, 0) == 0; }

// Walks unit by unit and stops at the first malformed one. Empty input passes, so an empty file
// opens as UTF-8.
bool IsUtf8(const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const Utf8Unit unit = DecodeUtf8(bytes, at);
        if (!unit.wellFormed) return false;
        at += unit.length;
    }
    return true;
}

// GB18030 reads the file when its text, written back, gives the same bytes.
bool IsLosslessGb18030(const std::string& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    // Qt may lack this converter; the file then falls back to Latin-1.
    if (!decoder.isValid() || !encoder.isValid()) return false;
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    const QByteArray back = encoder.encode(text);
    return !decoder.hasError() && back == QByteArrayView(bytes.data(), qsizetype(bytes.size()));
}

bool LocaleSuggestsGb18030(const QLocale& locale) { return locale.language() == QLocale::Chinese; }

bool HasUtf16Bom(const std::string& bytes) { return StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF"); }

} // namespace

SourceFileCodec::SourceFileCodec() { m_lines.push_back({}); m_editorLines.push_back(QString()); }

SourceFileCodec SourceFileCodec::Decode(const std::string& bytes, const QLocale& locale) {
    Encoding encoding = Encoding::Latin1;
    // The mark is itself well-formed UTF-8, so the plain test would accept such a file too; it has
    // to come second or m_bom would stay empty.
    if (StartsWith(bytes, kUtf8Bom) && IsUtf8(bytes.substr(3)))
        encoding = Encoding::Utf8Bom;
    else if (IsUtf8(bytes))
        encoding = Encoding::Utf8;
    else if (LocaleSuggestsGb18030(locale) && IsLosslessGb18030(bytes))
        encoding = Encoding::Gb18030;
    SourceFileCodec codec = DecodeAs(bytes, encoding);
    // Asked before the NUL test because UTF-16 text usually holds NULs as well: FF FE 41 00 gets
    // this reason, not the one about binary files.
    if (HasUtf16Bom(bytes))
        codec.m_readOnlyReason = QStringLiteral("it is UTF-16 text, which the editor cannot write back unchanged");
    else if (bytes.find('\0') != std::string::npos)
        codec.m_readOnlyReason = QStringLiteral("it holds NUL bytes, so it is probably no text file");
    return codec;
}

SourceFileCodec SourceFileCodec::DecodeAs(const std::string& bytes, Encoding encoding) {
    SourceFileCodec codec;
    codec.Fill(bytes, encoding);
    return codec;
}

void SourceFileCodec::Fill(const std::string& bytes, Encoding encoding) {
    m_encoding = encoding;
    m_bom = encoding == Encoding::Utf8Bom ? std::string(kUtf8Bom) : std::string();
    m_lines = SplitSourceLines(bytes.substr(m_bom.size()));
    m_newLineBreak = FirstLineBreak(m_lines);
    m_editorLines.clear();
    bool nul = false, separator = false, nulStandIn = false, separatorStandIn = false;
    for (const SourceLine& line : m_lines) {
        QString text = DecodeLine(line.bytes);
        nulStandIn |= text.contains(QChar(kNulStandIn));
        separatorStandIn |= text.contains(QChar(kSeparatorStandIn));
        nul |= text.contains(QChar(0));
        separator |= text.contains(QChar::ParagraphSeparator);
        text.replace(QChar(0), QChar(kNulStandIn)).replace(QChar::ParagraphSeparator, QChar(kSeparatorStandIn));
        m_editorLines.push_back(text);
    }
    // With both a NUL and a real U+2400 in the file the two look alike in the editor, so U+2400 in
    // a changed line is then left as it is.
    m_restoreNul = nul && !nulStandIn;
    m_restoreSeparator = separator && !separatorStandIn;
}

QString SourceFileCodec::DecodeLine(const std::string& bytes) const {
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    switch (m_encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom: return QString::fromUtf8(view);
    case Encoding::Latin1: return QString::fromLatin1(view);
    case Encoding::Gb18030: {
        QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
        return decoder.decode(view);
    }
    }
    return QString();
}

// Reverses Fill's replacement, then encodes; `ok` turns false when a character does not fit the
// encoding.
std::string SourceFileCodec::EncodeLine(const QString& editorLine, bool* ok) const {
    QString text = editorLine;
    if (m_restoreNul) text.replace(QChar(kNulStandIn), QChar(0));
    if (m_restoreSeparator) text.replace(QChar(kSeparatorStandIn), QChar::ParagraphSeparator);
    QByteArray bytes;
    *ok = true;
    switch (m_encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom: {
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        bytes = encoder.encode(text);
        *ok = !encoder.hasError();
        break;
    }
    case Encoding::Latin1:
        // toLatin1 reports no failure, so each unit is checked first: é (U+00E9) passes, €
        // (U+20AC) does not.
        for (QChar c : text) *ok &= c.unicode() <= 0xFF;
        bytes = text.toLatin1();
        break;
    case Encoding::Gb18030: {
        QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
        bytes = encoder.encode(text);
        *ok = !encoder.hasError();
        break;
    }
    }
    return bytes.toStdString();
}

std::optional<std::string> SourceFileCodec::Encode(const QStringList& editorLines, int* badLine) const {
    std::vector<std::string> before, after;
    before.reserve(size_t(m_editorLines.size()));
    after.reserve(size_t(editorLines.size()));
    for (const QString& line : m_editorLines) before.push_back(line.toStdString());
    for (const QString& line : editorLines) after.push_back(line.toStdString());
    // Gives for each edited line the index of the loaded line it equals, or a negative number when
    // it is new or changed.
    const std::vector<int> unchanged = MatchUnchangedLines(before, after);

    std::string bytes = m_bom;
    for (qsizetype i = 0; i < editorLines.size(); ++i) {
        const int from = unchanged[size_t(i)];
        const bool last = i + 1 == editorLines.size();
        if (from >= 0) {
            bytes += m_lines[size_t(from)].bytes;
        } else {
            bool ok = true;
            bytes += EncodeLine(editorLines[i], &ok);
            if (!ok) {
                if (badLine) *badLine = int(i) + 1;
                return std::nullopt;
            }
        }
        // The last line ends the text; every other line keeps its own end, or takes the file's when it had none.
        if (last) continue;
        // A line that was last in the file has no end of its own. With "a\r\nb" loaded and "c"
        // added below, "b" keeps its bytes but now takes the file's CRLF, and "c" ends the text
        // without one.
        const LineBreak own = from >= 0 ? m_lines[size_t(from)].end : LineBreak::None;
        bytes += LineBreakBytes(own != LineBreak::None ? own : m_newLineBreak);
    }
    return bytes;
}

// Replaces the stored bytes too, so that lines Encode later copies unchanged are UTF-8 like the
// newly encoded ones. The encoding is set first because EncodeLine reads it; the shown lines stay
// the same, so matching still works.
void SourceFileCodec::ConvertToUtf8() {
    m_encoding = Encoding::Utf8;
    m_bom.clear();
    for (qsizetype i = 0; i < m_editorLines.size(); ++i) {
        bool ok = true;
        m_lines[size_t(i)].bytes = EncodeLine(m_editorLines[i], &ok);
    }
}

// Counts UTF-16 units, so a character outside the BMP adds two.
qsizetype SourceFileCodec::LongestLine() const {
    qsizetype longest = 0;
    for (const QString& line : m_editorLines) longest = std::max(longest, line.size());
    return longest;
}

QString SourceFileCodec::EncodingName() const {
    switch (m_encoding) {
    case Encoding::Utf8: return QStringLiteral("UTF-8");
    case Encoding::Utf8Bom: return QStringLiteral("UTF-8 BOM");
    case Encoding::Gb18030: return QStringLiteral("GB18030");
    case Encoding::Latin1: return QStringLiteral("ISO-8859-1");
    }
    return QString();
}
