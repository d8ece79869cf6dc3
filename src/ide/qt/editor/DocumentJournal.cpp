#include "ide/qt/editor/DocumentJournal.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "ide/SafeFileWrite.h"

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

// A killed process can take a while to end (its memory is given back first), holding its files meanwhile. The
// kernel marks it as exiting from the first moment: state Z or X, or the PF_EXITING bit of its flags.
bool ProcessIsExiting(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.read(4096);
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return false;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 7) return false;
    constexpr unsigned kPfExiting = 0x4;
    return fields[0] == "Z" || fields[0] == "X" || (fields[6].toUInt() & kPfExiting) != 0;
}

// True when another process holds the lock on `file`: the window that made it still lives.
bool LockIsHeld(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// The lines as typed: toPlainText() would turn no-break spaces into blanks and line separators into line feeds.
QString ExactText(const QTextDocument& document) {
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) text += QLatin1Char('\n');
        text += block.text();
    }
    return text;
}

} // namespace

DocumentJournal::DocumentJournal(QObject* parent) : DocumentJournal(DefaultFolder(), parent) {}

DocumentJournal::DocumentJournal(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder), m_id(QUuid::createUuid().toString(QUuid::Id128).left(16)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &DocumentJournal::WriteNow);
}

// The lock goes with the object; its file stays while a journal of this window may need it.
DocumentJournal::~DocumentJournal() {
    if (m_lockFd < 0) return;
    if (!QFile::exists(JournalFile())) QFile::remove(LockFile(m_id));
    ::close(m_lockFd);
}

QString DocumentJournal::LockFile(const QString& writerId) const {
    return m_folder + QStringLiteral("/window-") + writerId + QStringLiteral(".lock");
}

// Taken before the first journal is written, and held until this object goes.
void DocumentJournal::TakeLock() {
    if (m_lockFd >= 0) return;
    const int fd = ::open(QFile::encodeName(LockFile(m_id)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_lockFd = fd;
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
    if (m_documentPath.isEmpty()) return m_folder + QStringLiteral("/untitled-") + m_id + kSuffix;
    QByteArray key = QCryptographicHash::hash(m_documentPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_folder + QStringLiteral("/doc-") + QString::fromLatin1(key.left(20)) + QLatin1Char('-') + m_id + kSuffix;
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

// The journal is written through a temporary file that replaces the old one only when every byte is on disk, so a
// kill at any moment leaves the previous journal or the new one, never a torn one; unsaved code is private (0600).
bool DocumentJournal::WriteRecord(const QString& file) {
    if (!QDir().mkpath(m_folder)) {
        Q_EMIT WriteFailed(QStringLiteral("%1: cannot make the folder").arg(m_folder));
        return false;
    }
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TakeLock();
    QJsonObject record{
        {QStringLiteral("kestrelJournal"), kFormatVersion},
        {QStringLiteral("path"), m_documentPath},
        {QStringLiteral("lineEnd"), m_lineEnd == QStringLiteral("\r\n") ? QStringLiteral("CRLF") : QStringLiteral("LF")},
        {QStringLiteral("pid"), QCoreApplication::applicationPid()},
        {QStringLiteral("boot"), BootId()},
        {QStringLiteral("window"), m_id},
        {QStringLiteral("savedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("text"), ExactText(*m_document)},
    };
    SafeWriteOptions options;
    options.forceMode = true;
    options.forcedMode = 0600;
    const SafeWriteResult written =
        WriteFileSafely(file.toStdString(), QJsonDocument(record).toJson(QJsonDocument::Compact).toStdString(), options);
    if (!written.ok) Q_EMIT WriteFailed(QStringLiteral("%1: %2").arg(file, QString::fromStdString(written.reason)));
    else Q_EMIT Written();
    return written.ok;
}

bool DocumentJournal::ReadRecord(const QString& file, JournalRecord& record) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxJournalBytes) return false;
    QJsonParseError error{};
    QJsonDocument json = QJsonDocument::fromJson(in.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) return false;
    QJsonObject object = json.object();
    if (object.value(QStringLiteral("kestrelJournal")).toInt() != kFormatVersion) return false;
    QJsonValue text = object.value(QStringLiteral("text"));
    QJsonValue path = object.value(QStringLiteral("path"));
    if (!text.isString() || !path.isString()) return false;
    record.file = file;
    record.documentPath = path.toString();
    record.lineEnd = object.value(QStringLiteral("lineEnd")).toString() == QStringLiteral("CRLF")
                         ? QStringLiteral("\r\n")
                         : QStringLiteral("\n");
    record.text = text.toString();
    record.savedAt = QDateTime::fromString(object.value(QStringLiteral("savedAt")).toString(), Qt::ISODateWithMs);
    record.writerPid = static_cast<qint64>(object.value(QStringLiteral("pid")).toDouble());
    record.writerBoot = object.value(QStringLiteral("boot")).toString();
    record.writerId = object.value(QStringLiteral("window")).toString();
    return true;
}

// A journal still being written by a live window is not a leftover. Its window's lock tells, and a process that is
// exiting no longer counts as alive (its lock may outlive it by a moment). Journals of older IDEs have no lock: a
// pid recorded in an earlier boot belongs to no process now, whatever runs under that number today.
bool DocumentJournal::WriterIsGone(const JournalRecord& record) const {
    if (record.writerId == m_id) return false;
    if (!record.writerId.isEmpty() && (!LockIsHeld(LockFile(record.writerId)) || ProcessIsExiting(record.writerPid)))
        return true;
    if (!record.writerId.isEmpty()) return false;
    if (record.writerPid == QCoreApplication::applicationPid()) return false;
    QString boot = BootId();
    if (!record.writerBoot.isEmpty() && !boot.isEmpty() && record.writerBoot != boot) return true;
    return !ProcessRuns(record.writerPid) || ProcessIsExiting(record.writerPid);
}

QList<JournalRecord> DocumentJournal::Leftovers(QStringList* movedAside) const {
    QList<JournalRecord> records;
    const QStringList names = QDir(m_folder).entryList({QStringLiteral("*") + kSuffix}, QDir::Files);
    for (const QString& name : names) {
        const QString file = m_folder + QLatin1Char('/') + name;
        JournalRecord record;
        if (ReadRecord(file, record)) {
            if (WriterIsGone(record)) records.append(record);
            continue;
        }
        // Unreadable: kept for a person to look at, out of the way of the next start.
        const QString aside = file + QStringLiteral(".corrupt");
        QFile::remove(aside);
        if (QFile::rename(file, aside) && movedAside) movedAside->append(aside);
    }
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

// The leftover goes, and with it the lock file of its window once no other journal of that window is left.
bool DocumentJournal::DiscardLeftover(const JournalRecord& record) const {
    const bool removed = QFile::remove(record.file);
    if (!record.writerId.isEmpty() && record.writerId != m_id) {
        const QStringList others = QDir(m_folder).entryList({QStringLiteral("*-") + record.writerId + kSuffix}, QDir::Files);
        if (others.isEmpty()) QFile::remove(LockFile(record.writerId));
    }
    return removed;
}
