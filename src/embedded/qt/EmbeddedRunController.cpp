/*
 * Runs an embedded program on a worker thread and brings its results to the controller's thread as
 * Qt signals. The worker writes lines and console text into m_buffer, which a timer empties
 * through DeliverNow; messages and the end of the run travel as queued calls instead. Stop only
 * asks the run to end. The thread is joined in OnWorkerDone, StopAndWait or the destructor, and
 * until then the controller counts as running.
 */
#include "embedded/qt/EmbeddedRunController.h"

#include <string>

#include <QCoreApplication>
#include <QEvent>

#include "embedded/EmbeddedConfig.h"
#include "embedded/EmbeddedRun.h"
#include "embedded/EmbeddedDifferenceText.h"
#include "embedded/EmbeddedRunError.h"

namespace {

// The run's side of the buffer; runs on the worker thread.
class BufferedOutputList : public EmbeddedOutputList {
public:
    BufferedOutputList(CEmbeddedRunController* controller, RunOutputBuffer& buffer, std::string imagePath)
        : m_controller(controller), m_buffer(buffer), m_imagePath(std::move(imagePath)) {}

    void AddLine(std::string_view text) override { m_buffer.AddLine(std::string(text)); }
    // A box comes after every line before it: the controller delivers them first.
    void ShowMessage(std::string_view text) override {
        // Copied here because the view need not outlive this call, while the queued lambda runs
        // later on the other thread.
        QString message = QString::fromUtf8(text.data(), qsizetype(text.size()));
        CEmbeddedRunController* c = m_controller;
        QMetaObject::invokeMethod(
            c,
            [c, message] {
                c->DeliverNow();
                Q_EMIT c->MessageShown(message);
            },
            Qt::QueuedConnection);
    }
    void WriteConsole(std::string_view text) override { m_buffer.AddConsoleText(std::string(text)); }
    // Once per kind and run; they go with the run's findings when it has ended.
    void NoteDifference(uint32_t kind, int32_t detail, uint32_t address) override {
        // Only the worker touches this list; the closing call in Start carries a copy of it
        // across.
        m_differences << QString::fromStdString(EmbeddedDifferenceLine(m_imagePath, kind, detail, address));
    }
    const QStringList& Differences() const { return m_differences; }
    std::string ReadLine() override {
        // Blocks the worker until ProvideInput hands over a line or Stop cancels the wait.
        std::string line = m_buffer.ReadLine();
        if (line.size() > embedded_config::kLineBytes - 1) line.resize(embedded_config::kLineBytes - 1);
        return line;
    }

private:
    CEmbeddedRunController* m_controller;
    RunOutputBuffer& m_buffer;
    std::string m_imagePath;
    QStringList m_differences;
};

}  // namespace

CEmbeddedRunController::CEmbeddedRunController(QObject* parent) : QObject(parent) {
    m_delivery.setInterval(kDeliveryMs);
    connect(&m_delivery, &QTimer::timeout, this, &CEmbeddedRunController::DeliverNow);
}

CEmbeddedRunController::~CEmbeddedRunController() {
    Stop();
    // The worker uses m_buffer and m_stop, so it must end before the members go; destroying a
    // std::thread that is still joinable would also terminate the process.
    if (m_thread.joinable()) m_thread.join();
}

bool CEmbeddedRunController::Start(const QString& imagePath) {
    if (Running() || EmbeddedRunActive()) return false;
    // The flag and the buffer are reset before the thread exists, or a Stop from the last run
    // would end this one at once.
    m_stop = false;
    m_buffer.Reset();
    std::string path = imagePath.toStdString();
    m_thread = std::thread([this, path] {
        BufferedOutputList output(this, m_buffer, path);
        int outcome = int(RunEmbeddedImage(path, output, &m_stop));
        // The machine's state is the finished run's until the next one starts, which waits for this thread.
        const QString errorLine = QString::fromStdString(EmbeddedRunTimeErrorLine(path));
        // The worker's last act, so the join in OnWorkerDone has next to nothing to wait for.
        QMetaObject::invokeMethod(
            this,
            [this, outcome, errorLine, differences = output.Differences()] {
                for (const QString& line : differences) Q_EMIT DifferenceNoted(line);
                if (!errorLine.isEmpty()) Q_EMIT RunTimeErrorNamed(errorLine);
                OnWorkerDone(outcome);
            },
            Qt::QueuedConnection);
    });
    m_delivery.start();
    return true;
}

void CEmbeddedRunController::Stop() {
    // Set before the cancel, so that a run woken from its wait for input finds the flag already
    // up.
    m_stop = true;
    m_buffer.Cancel();
}

void CEmbeddedRunController::StopAndWait() {
    if (!Running()) return;
    Stop();
    m_thread.join();
    // The worker's queued calls (the time, the end) wait in this thread's queue: hand them out now.
    DeliverNow();
    // OnWorkerDone runs inside this call, finds the thread already joined, and emits Finished
    // before StopAndWait returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool CEmbeddedRunController::ProvideInput(const QString& line) { return m_buffer.ProvideInput(line.toStdString()); }

void CEmbeddedRunController::DeliverNow() {
    if (!m_buffer.HasNews()) return;
    RunOutputBuffer::Batch batch = m_buffer.Take();
    // A batch can hold only a dropped count; it is still sent, with an empty list, so that the gap
    // is reported.
    if (!batch.lines.empty() || batch.droppedLines) {
        QStringList lines;
        lines.reserve(qsizetype(batch.lines.size()));
        for (const std::string& line : batch.lines) lines << QString::fromStdString(line);
        Q_EMIT LinesAdded(lines, qint64(batch.droppedLines));
    }
    if (!batch.console.empty()) Q_EMIT ConsoleText(QString::fromStdString(batch.console), batch.consoleCut);
    if (batch.inputWanted) Q_EMIT InputWanted();
}

void CEmbeddedRunController::OnWorkerDone(int outcome) {
    // Joining first makes Running() false by the time Finished is emitted, so a slot may start the
    // next run.
    if (m_thread.joinable()) m_thread.join();
    m_delivery.stop();
    // Fetches what came in after the timer's last tick, so that no output follows Finished.
    DeliverNow();
    Q_EMIT Finished(outcome);
}
