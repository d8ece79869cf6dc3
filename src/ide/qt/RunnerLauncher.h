#pragma once
// Starts the runner `gantry` from the IDE's own folder on a program image, detached (the runner's window outlives
// the IDE), with its standard error in a private file. The path goes as one argument, so blanks in it are safe.
// A CRunnerWatch follows one run: when the runner has ended it reads that file and reports the run-time error line
// the runner printed, so the IDE can mark the line.
#include <QObject>
#include <QString>
#include <QTimer>

namespace RunnerLauncher {

QString RunnerPath(const QString& kitFolder);

} // namespace RunnerLauncher

class CRunnerWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 200;

    explicit CRunnerWatch(QObject* parent = nullptr);
    ~CRunnerWatch() override;

    // True when the runner was started.
    bool Start(const QString& kitFolder, const QString& programPath);

Q_SIGNALS:
    // "FILE:LINE: run-time error N: MESSAGE", as the runner printed it.
    void RunTimeErrorNamed(const QString& line);
    // The runner has ended; the watch may go.
    void Ended();

private:
    void Poll();

    QString m_errorFile;
    qint64 m_pid = 0;
    QTimer m_poll;
};
