/*
 * Runs an image on a worker thread and brings its results back to the controller's thread. Lines,
 * messages and the final outcome travel as queued calls in the order they were posted, while
 * console output and input are handled directly on the worker. The atomic stop flag is shared by
 * the run loop and the wait for input.
 */
#include "embedded/qt/EmbeddedRunController.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <QCoreApplication>
#include <QEvent>

#include <poll.h>
#include <unistd.h>

#include "embedded/EmbeddedConfig.h"
#include "embedded/EmbeddedRun.h"

namespace {

// Forwards a run's output to the controller's thread; runs on the worker thread.
class QueuedOutputList : public EmbeddedOutputList {
public:
    QueuedOutputList(CEmbeddedRunController* controller, const std::atomic<bool>& stop)
        : m_controller(controller), m_stop(stop) {}

    void AddLine(std::string_view text) override {
        QString line = QString::fromUtf8(text.data(), qsizetype(text.size()));
        // The lambda holds copies of the pointer and the text, because the output list lives on
        // the worker's stack and may be gone when the call is delivered.
        CEmbeddedRunController* c = m_controller;
        QMetaObject::invokeMethod(c, [c, line] { Q_EMIT c->LineAdded(line); }, Qt::QueuedConnection);
    }
    void ShowMessage(std::string_view text) override {
        QString message = QString::fromUtf8(text.data(), qsizetype(text.size()));
        CEmbeddedRunController* c = m_controller;
        QMetaObject::invokeMethod(c, [c, message] { Q_EMIT c->MessageShown(message); }, Qt::QueuedConnection);
    }
    void WriteConsole(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    // One line of standard input, waiting in short slices so that Stop also ends a wait for input.
    std::string ReadLine() override {
        std::string line;
        char c;
        while (!m_stop.load()) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            int ready = poll(&input, 1, 50);
            if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
            // End of input makes read return 0 and ends the line with what has been gathered,
            // possibly nothing.
            if (ready < 0 || read(STDIN_FILENO, &c, 1) != 1 || c == '\n') break;
            // Bytes beyond the limit are read and dropped up to the line feed, so they do not turn
            // up as the next line.
            if (line.size() < embedded_config::kLineBytes - 1) line += c;
        }
        return line;
    }

private:
    CEmbeddedRunController* m_controller;
    const std::atomic<bool>& m_stop;
};

}  // namespace

CEmbeddedRunController::CEmbeddedRunController(QObject* parent) : QObject(parent) {}

CEmbeddedRunController::~CEmbeddedRunController() {
    Stop();
    // Destroying a joinable std::thread ends the process, and the worker still uses this object
    // until it is joined.
    if (m_thread.joinable()) m_thread.join();
}

bool CEmbeddedRunController::Start(const QString& imagePath) {
    if (Running() || EmbeddedRunActive()) return false;
    // Cleared before the thread starts; a stop left from the previous run would end this one at
    // once.
    m_stop = false;
    std::string path = imagePath.toStdString();
    m_thread = std::thread([this, path] {
        QueuedOutputList output(this, m_stop);
        // Should another run claim the machine after the check in Start, the outcome is Busy and
        // still arrives through Finished.
        int outcome = int(RunEmbeddedImage(path, output, &m_stop));
        QMetaObject::invokeMethod(this, [this, outcome] { OnWorkerDone(outcome); }, Qt::QueuedConnection);
    });
    return true;
}

void CEmbeddedRunController::Stop() { m_stop = true; }

// Must be called on the controller's thread, which is where its posted events can be sent.
void CEmbeddedRunController::StopAndWait() {
    if (!Running()) return;
    Stop();
    m_thread.join();
    // The worker's queued calls (lines, the time, the end) wait in this thread's queue: hand them out now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CEmbeddedRunController::OnWorkerDone(int outcome) {
    // After StopAndWait the thread is already joined when this call is delivered, hence the test.
    if (m_thread.joinable()) m_thread.join();
    Q_EMIT Finished(outcome);
}
