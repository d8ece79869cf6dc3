#include "ide/qt/RunnerLauncher.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>

#include "ide/RunTimeReport.h"

namespace RunnerLauncher {

QString RunnerPath(const QString& kitFolder) { return kitFolder + QStringLiteral("/gantry"); }

} // namespace RunnerLauncher

CRunnerWatch::CRunnerWatch(QObject* parent) : QObject(parent) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CRunnerWatch::Poll);
}

CRunnerWatch::~CRunnerWatch() {
    if (!m_errorFile.isEmpty()) QFile::remove(m_errorFile);
}

bool CRunnerWatch::Start(const QString& kitFolder, const QString& programPath) {
    // A private file (0600) of the IDE's, named at random: the runner's error output goes there.
    QTemporaryFile errors(QDir::tempPath() + QStringLiteral("/kestrel-run-XXXXXX.err"));
    errors.setAutoRemove(false);
    if (!errors.open()) return false;
    m_errorFile = errors.fileName();
    errors.close();
    QProcess runner;
    runner.setProgram(RunnerLauncher::RunnerPath(kitFolder));
    runner.setArguments({programPath});
    runner.setStandardErrorFile(m_errorFile);
    if (!runner.startDetached(&m_pid)) return false;
    m_poll.start();
    return true;
}

// A detached runner is no child of the IDE: it has ended when its process is gone.
void CRunnerWatch::Poll() {
    if (m_pid > 0 && (::kill(pid_t(m_pid), 0) == 0 || errno != ESRCH)) return;
    m_poll.stop();
    QFile errors(m_errorFile);
    if (errors.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : errors.readAll().split('\n'))
            if (ParseRunTimeReport(line.toStdString())) Q_EMIT RunTimeErrorNamed(QString::fromUtf8(line));
    }
    Q_EMIT Ended();
}
