/*
 * Keeps a document's unsaved text in a JSON file, so that it can be offered again after the IDE
 * ended without saving it. Edits start a single-shot timer whose timeout writes the journal, and a
 * document that becomes unmodified removes it. Each record carries the process id and boot id of
 * its writer, from which Leftovers decides whether that writer is gone. The journal's file name
 * derives from the document's path, so a change of path has to drop the old journal first.
 */
#include "ide/qt/editor/DocumentJournal.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextDocument>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace {

// ReadRecord refuses a record with another number, so a change to the record's layout needs a new
// one here.
constexpr int kFormatVersion = 1;
const char* const kSuffix = ".journal";

// Gives different spellings of a path one form, as journal names and LeftoverFor compare plain
// text: in /w, "src/../a.bas" becomes "/w/a.bas". An empty path stays empty, which stands for an
// untitled document, instead of turning into the current folder.
QString AbsolutePath(const QString& path) {
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The kernel's id of this boot; empty where there is none to read.
QString BootId() {
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    // The id is 36 characters and a line end, so 64 bytes hold it whole; trimmed drops the line
    // end.
    return QString::fromLatin1(file.read(64)).trimmed();
}

bool ProcessRuns(qint64 pid) {
    // kill gives 0 and negative numbers a meaning of their own (process groups), and a larger
    // number would not survive the cast to pid_t.
    if (pid <= 0 || pid > 0x7fffffff) return false;
    // Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

DocumentJournal::DocumentJournal(QObject* parent) : DocumentJournal(DefaultFolder(), parent) {}

DocumentJournal::DocumentJournal(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &DocumentJournal::WriteNow);
}

QString DocumentJournal::DefaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored like an unset one, so the folder does not depend on
    // where the IDE was started.
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/kestrel");
}

void DocumentJournal::Attach(QTextDocument* document) {
    // Without this, edits in the former document would go on starting the timer for the new one.
    if (m_document) disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (!document) return;
    connect(document, &QTextDocument::contentsChanged, this, &DocumentJournal::DocumentChanged);
    connect(document, &QTextDocument::modificationChanged, this, &DocumentJournal::ModificationChanged);
}

void DocumentJournal::SetDocumentPath(const QString& path, const QString& lineEnd) {
    QString absolute = AbsolutePath(path);
    if (absolute != m_documentPath) {
        // Discard finds the file through m_documentPath, so it must run before the new path is
        // stored; afterwards the old journal could no longer be named.
        Discard();
        m_documentPath = absolute;
    }
    m_lineEnd = lineEnd == QStringLiteral("\r\n") ? lineEnd : QStringLiteral("\n");
    // Discard stopped the timer, so unsaved text gets a new one here and is journalled under the
    // new name without waiting for another edit.
    if (m_document && m_document->isModified() && !m_timer.isActive()) m_timer.start();
}

// Negative values become 0, which writes as soon as the event loop runs again.
void DocumentJournal::SetInterval(int milliseconds) { m_timer.setInterval(std::max(0, milliseconds)); }

// The first change after a write starts the timer; later changes ride on it, so a burst of typing costs one write.
void DocumentJournal::DocumentChanged() {
    // contentsChanged also comes for changes of formatting, so the modified flag decides whether
    // there is anything to keep.
    if (m_document && m_document->isModified() && !m_timer.isActive()) m_timer.start();
}

// Unmodified again: the file on disk holds the text, so the journal is no longer needed.
void DocumentJournal::ModificationChanged(bool modified) {
    if (!modified) Discard();
}

QString DocumentJournal::JournalFile() const {
    // An untitled document has no path to tell it apart, so the process id does: two running IDEs
    // keep separate files.
    if (m_documentPath.isEmpty())
        return m_folder + QStringLiteral("/untitled-%1").arg(QCoreApplication::applicationPid()) + kSuffix;
    // The hash turns a path of any length, slashes included, into 40 hex digits that fit in one
    // file name. The same path gives the same name in a later session.
    QByteArray key = QCryptographicHash::hash(m_documentPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_folder + QStringLiteral("/doc-") + QString::fromLatin1(key) + kSuffix;
}

bool DocumentJournal::WriteNow() {
    // Stopping the timer lets the next edit start a full interval, also after a write that failed.
    m_timer.stop();
    // Having nothing to save counts as success; false means that a write was tried and failed.
    if (!m_document || !m_document->isModified()) return true;
    return WriteRecord(JournalFile());
}

void DocumentJournal::Discard() {
    m_timer.stop();
    QFile::remove(JournalFile());
}

// QSaveFile writes a temporary file beside the journal and renames it over the old one only when every byte is on
// disk, so a kill at any moment leaves the previous journal or the new one, never a torn one.
bool DocumentJournal::WriteRecord(const QString& file) {
    QDir().mkpath(m_folder);
    // Unsaved code is private.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // toPlainText separates lines with a bare \n, so the line end is recorded beside the text. The
    // path is empty for an untitled document.
    QJsonObject record{
        {QStringLiteral("kestrelJournal"), kFormatVersion},
        {QStringLiteral("path"), m_documentPath},
        {QStringLiteral("lineEnd"), m_lineEnd == QStringLiteral("\r\n") ? QStringLiteral("CRLF") : QStringLiteral("LF")},
        {QStringLiteral("pid"), QCoreApplication::applicationPid()},
        {QStringLiteral("boot"), BootId()},
        {QStringLiteral("savedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("text"), m_document->toPlainText()},
    };
    QSaveFile out(file);
    // The chain stops at the first failure. Without a successful commit the previous journal stays
    // in place.
    bool written = out.open(QIODevice::WriteOnly) &&
                   out.write(QJsonDocument(record).toJson(QJsonDocument::Compact)) >= 0 && out.commit();
    if (!written) Q_EMIT WriteFailed(out.errorString());
    return written;
}

bool DocumentJournal::ReadRecord(const QString& file, JournalRecord& record) {
    QFile in(file);
    // The size is checked before readAll, so an oversized file is never loaded.
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxJournalBytes) return false;
    QJsonParseError error{};
    QJsonDocument json = QJsonDocument::fromJson(in.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) return false;
    QJsonObject object = json.object();
    // A missing number reads as 0 and is refused too.
    if (object.value(QStringLiteral("kestrelJournal")).toInt() != kFormatVersion) return false;
    QJsonValue text = object.value(QStringLiteral("text"));
    QJsonValue path = object.value(QStringLiteral("path"));
    // These two must be present, though either may be empty. `record` is filled only after this
    // check, so a refused file leaves it untouched.
    if (!text.isString() || !path.isString()) return false;
    record.file = file;
    record.documentPath = path.toString();
    record.lineEnd = object.value(QStringLiteral("lineEnd")).toString() == QStringLiteral("CRLF")
                         ? QStringLiteral("\r\n")
                         : QStringLiteral("\n");
    record.text = text.toString();
    record.savedAt = QDateTime::fromString(object.value(QStringLiteral("savedAt")).toString(), Qt::ISODateWithMs);
    // JSON numbers are doubles, which hold process ids exactly. A missing pid becomes 0, which
    // ProcessRuns reports as not running.
    record.writerPid = static_cast<qint64>(object.value(QStringLiteral("pid")).toDouble());
    record.writerBoot = object.value(QStringLiteral("boot")).toString();
    return true;
}

// A journal still being written by a live IDE is not a leftover. A pid recorded in an earlier boot belongs to no
// process now, whatever runs under that number today.
bool DocumentJournal::WriterIsGone(const JournalRecord& record) {
    if (record.writerPid == QCoreApplication::applicationPid()) return false;
    QString boot = BootId();
    // Boot ids settle the matter only when both are known; otherwise the process check below
    // decides.
    if (!record.writerBoot.isEmpty() && !boot.isEmpty() && record.writerBoot != boot) return true;
    return !ProcessRuns(record.writerPid);
}

QList<JournalRecord> DocumentJournal::Leftovers() const {
    QList<JournalRecord> records;
    const QStringList names = QDir(m_folder).entryList({QStringLiteral("*") + kSuffix}, QDir::Files);
    for (const QString& name : names) {
        JournalRecord record;
        // Unreadable files and journals of running writers are passed over and stay on disk.
        if (ReadRecord(m_folder + QLatin1Char('/') + name, record) && WriterIsGone(record)) records.append(record);
    }
    // Newest first, so LeftoverFor's first match is the latest record for its path.
    std::sort(records.begin(), records.end(),
              [](const JournalRecord& a, const JournalRecord& b) { return a.savedAt > b.savedAt; });
    return records;
}

std::optional<JournalRecord> DocumentJournal::LeftoverFor(const QString& documentPath) const {
    // An empty path stays empty here and so finds the newest untitled record.
    QString wanted = AbsolutePath(documentPath);
    for (const JournalRecord& record : Leftovers())
        if (record.documentPath == wanted) return record;
    return std::nullopt;
}

bool DocumentJournal::DiscardLeftover(const JournalRecord& record) { return QFile::remove(record.file); }
