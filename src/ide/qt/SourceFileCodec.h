#pragma once
// A source file's bytes as the editor's lines and back, without losing a byte.
//
// Opening finds the encoding (UTF-8 with or without its byte-order mark; else GB18030 where the locale is Chinese,
// when it reads the file back byte for byte; else Latin-1, which reads any bytes) and splits the lines at their
// own ends. Saving writes every line the user left unchanged as the very bytes it came from, with its own end;
// only new and changed lines are encoded, in the file's encoding, and end as the file's first line does.
//
// Two characters cannot stand in the editor as they are: a NUL is shown as U+2400 (␀) and a paragraph separator
// U+2029 as U+204B (⁋), which the editor would otherwise take for a line break. A changed line gets them back.
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "ide/SourceLines.h"

class SourceFileCodec {
public:
    enum class Encoding { Utf8, Utf8Bom, Gb18030, Latin1 };

    // An empty new document: UTF-8, LF.
    SourceFileCodec();
    // Reads `bytes` as the locale suggests.
    static SourceFileCodec Decode(const std::string& bytes, const QLocale& locale = QLocale());
    // Reads `bytes` in a given encoding (after a save, the one the file was written in).
    static SourceFileCodec DecodeAs(const std::string& bytes, Encoding encoding);

    // The editor's text: the lines joined by line feeds.
    QString EditorText() const { return m_editorLines.join(QLatin1Char('\n')); }
    const QStringList& EditorLines() const { return m_editorLines; }
    Encoding FileEncoding() const { return m_encoding; }
    // "UTF-8", "UTF-8 BOM", "GB18030", "ISO-8859-1".
    QString EncodingName() const;
    // "LF", "CRLF", "CR" or "Mixed".
    QString LineBreakName() const { return QString::fromStdString(DescribeLineBreaks(m_lines)); }
    LineBreak NewLineBreak() const { return m_newLineBreak; }
    // The length of the longest line, in the editor's characters.
    qsizetype LongestLine() const;
    // A file that is kept from editing, and why (it is binary, or of an encoding the editor cannot hold).
    bool IsReadOnly() const { return !m_readOnlyReason.isEmpty(); }
    QString ReadOnlyReason() const { return m_readOnlyReason; }

    // The bytes of the edited lines. Empty when a changed line holds a character the file's encoding cannot
    // hold; `badLine` then names it (1-based).
    std::optional<std::string> Encode(const QStringList& editorLines, int* badLine = nullptr) const;
    // The same text in UTF-8 from now on (the user's choice when the old encoding cannot hold an edit); each line
    // keeps its end.
    void ConvertToUtf8();

private:
    std::string EncodeLine(const QString& editorLine, bool* ok) const;
    QString DecodeLine(const std::string& bytes) const;
    void Fill(const std::string& bytes, Encoding encoding);

    Encoding m_encoding = Encoding::Utf8;
    std::string m_bom;               // the byte-order mark the file starts with, written back before the first line
    std::vector<SourceLine> m_lines; // the file as loaded (or as last saved)
    QStringList m_editorLines;       // the same lines as the editor shows them
    LineBreak m_newLineBreak = LineBreak::Lf;
    bool m_restoreNul = false;       // the file had NUL bytes (and no ␀ of its own): ␀ in a changed line is a NUL
    bool m_restoreSeparator = false; // likewise for U+2029 and ⁋
    QString m_readOnlyReason;
};
