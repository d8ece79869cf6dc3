// CEmbeddedRunController: the IDE's Embedded Run on a worker thread.
//
// Start() runs one program image on the embedded machine on a thread of its own and returns at once. What the run
// produces collects in a bounded buffer (embedded/RunOutputBuffer.h) that the controller's thread (the GUI thread)
// empties every kDeliveryMs: the output-list lines as one LinesAdded per batch (with the count of lines that fell
// out of a flood), the same output as console text in reading order (ConsoleText, which OUT 0 writes to as well),
// and InputWanted when the program waits for a line, which ProvideInput hands over. The load-failure text or the
// run time follows as MessageShown, after every line before it, and the end as Finished. Stop() ends the run at its
// next step (and ends a wait for input); the time still follows. Destroying the controller stops the run and waits
// for it, so closing the IDE during a run is safe.
#pragma once

#include <atomic>
#include <thread>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "embedded/RunOutputBuffer.h"

class CEmbeddedRunController : public QObject {
    Q_OBJECT
public:
    static constexpr int kDeliveryMs = 40;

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
    // The user's line for the program's INPUT; false when the program waits for none.
    bool ProvideInput(const QString& line);
    // Hands out what the run produced since the last delivery (the timer does this every kDeliveryMs).
    void DeliverNow();

Q_SIGNALS:
    // List lines in the order the program added them; `dropped` lines before them were left out.
    void LinesAdded(const QStringList& lines, qint64 dropped);
    // The run's output in reading order; `cut` when older text was left out before it.
    void ConsoleText(const QString& text, bool cut);
    void InputWanted();
    void MessageShown(const QString& text);
    // A run-time error ended the run, and the map beside the image names its line:
    // "FILE:LINE: run-time error N: MESSAGE". Comes before Finished.
    void RunTimeErrorNamed(const QString& line);
    // The machine did something the desktop machine does differently, the first time in the run:
    // "FILE:LINE: warning: text cut to 63 bytes on the embedded machine". Each comes once the run has ended,
    // before RunTimeErrorNamed and Finished.
    void DifferenceNoted(const QString& line);
    // The EmbeddedRunOutcome of the run, as an int.
    void Finished(int outcome);

private:
    void OnWorkerDone(int outcome);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    RunOutputBuffer m_buffer;
    QTimer m_delivery;
};
