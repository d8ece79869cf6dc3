// CEmbeddedRunController: the IDE's Embedded Run on a worker thread.
//
// Start() runs one program image on the embedded machine on a thread of its own and returns at
// once. What the run produces reaches the controller's thread (the GUI thread) through queued
// calls only: each output-list line as LineAdded, the load-failure text or the run time as
// MessageShown, and the end as Finished. Stop() ends the run at its next step (or ends a wait
// for input); the time still follows. Destroying the controller stops the run and waits for it,
// so closing the IDE during a run is safe. OUT 0 writes to the process's standard output and
// OUT 10-12 read its standard input, as the IDE has no console window of its own.
#pragma once

#include <atomic>
#include <thread>

#include <QObject>
#include <QString>

class CEmbeddedRunController : public QObject {
    Q_OBJECT
public:
    explicit CEmbeddedRunController(QObject* parent = nullptr);
    ~CEmbeddedRunController() override;

    // Starts a run of the image file; false, and nothing started, while a run is active (the
    // machine exists once per process).
    bool Start(const QString& imagePath);
    void Stop();
    // Stops the run and waits for its thread to end. What the run still had to say (its last lines, the time)
    // is delivered before this returns, and Finished follows, so the caller may reuse the list at once.
    void StopAndWait();
    bool Running() const { return m_thread.joinable(); }

Q_SIGNALS:
    void LineAdded(const QString& text);
    void MessageShown(const QString& text);
    // The EmbeddedRunOutcome of the run, as an int.
    void Finished(int outcome);

private:
    void OnWorkerDone(int outcome);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};
