#include "runner/qt/TerminalWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

#include "runner/ConsoleStream.h"
#include "runner/TerminalMachine.h"
#include "runner/qt/CloseQuestion.h"
#include "runner/qt/ConsoleView.h"
#include "runner/qt/PaintLayer.h"
#include "runner/qt/PictureImage.h"
#include "runner/qt/VirtualKeyMap.h"
#include "vm/TickCounter.h"

namespace {

constexpr std::size_t kClean = std::numeric_limits<std::size_t>::max();

// One pump handles events for at most this long and this many rounds of the dispatcher, so a flood of events (or
// an event source that is always ready) cannot stall the program.
constexpr qint64 kPumpBudgetMs = 10;
constexpr int kPumpRounds = 16;

// The run loop pumps only after more than TerminalMachine::kTicksPerEvent ticks. Pumps that follow each other much
// faster come from a reader waiting for typing; when they find nothing to do, the wait sleeps until the next event
// (or this many milliseconds) instead of spinning the processor.
constexpr uint64_t kWaitingTicks = TerminalMachine::kTicksPerEvent / 2;
constexpr int kNapMs = 5;

// While a program computes, its pumps reach the window system at most this often.
constexpr std::chrono::microseconds kRunLoopPeriod{1000};

// Characters for keys whose events carry no text, as the system the programs come from types them.
QString ControlText(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    default: return QString();
    }
}

// What a key press types: its text, or the character of a key whose events carry none.
QString TypedText(const QKeyEvent& event) {
    const QString text = event.text();
    return text.isEmpty() ? ControlText(event.key()) : text;
}

void EndProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace

CTerminalWindow::CTerminalWindow(ConsoleStream& stream)
    : m_stream(stream),
      m_console(new CConsoleView(this)),
      m_layer(new CPaintLayer(this)),
      m_endedNote(new QLabel(QString::fromLatin1(kEndedNote), this)),
      m_question(std::make_unique<CMessageBoxCloseQuestion>()),
      m_exit(EndProcess),
      m_consoleDirtyFrom(kClean) {
    setWindowTitle(QString::fromLatin1(kTitle));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(palette);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    m_endedNote->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_endedNote->setMargin(3);
    m_endedNote->hide();
    resize(kWidth, kHeight);
    LayOut();
    m_layer->raise();
    m_napTimer.setSingleShot(true);
    m_keys.Clear();
    m_stream.SetHost(this);
    if (m_stream.Text().End() > 0)
        ConsoleChanged(0);
}

CTerminalWindow::~CTerminalWindow() { m_stream.SetHost(nullptr); }

void CTerminalWindow::SetCloseQuestion(std::unique_ptr<CCloseQuestion> question) { m_question = std::move(question); }

void CTerminalWindow::SetExitAction(ExitAction action) { m_exit = std::move(action); }

void CTerminalWindow::ProgramEnded() {
    FlushConsole();
    m_finalKey.Open(m_keys);
    m_endedNote->show();
    // Growing keeps the console's last lines and the chart in view; a maximized or full-screen window cannot grow,
    // and its console gives up the room instead.
    if (!isMaximized() && !isFullScreen())
        resize(width(), height() + m_endedNote->sizeHint().height());
    LayOut();
    m_console->ensureCursorVisible();
}

bool CTerminalWindow::EndedNoteShown() const { return !m_endedNote->isHidden(); }

void CTerminalWindow::CloseByProgram() {
    FlushConsole();
    m_closingByProgram = true;
    close();
}

bool CTerminalWindow::PumpEvent() {
    if (m_finished)
        return false;
    const uint64_t now = ReadTickCounter();
    const bool waiting = now >= m_lastPumpTicks && now - m_lastPumpTicks < kWaitingTicks;
    m_lastPumpTicks = now;
    // A computing program asks many thousand times a second; a look at the window system every millisecond or so
    // is all a person can notice, and asking it costs far more than a step.
    const auto clock = std::chrono::steady_clock::now();
    if (!waiting && clock - m_lastHandled < kRunLoopPeriod)
        return true;
    m_lastHandled = clock;
    FlushConsole();
    if (!HandlePendingEvents() && waiting)
        WaitForEvent();
    return true;
}

bool CTerminalWindow::HandlePendingEvents() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr)
        return false;
    QElapsedTimer elapsed;
    elapsed.start();
    bool handled = false;
    for (int round = 0; round < kPumpRounds && dispatcher->processEvents(QEventLoop::AllEvents); ++round) {
        handled = true;
        if (elapsed.elapsed() >= kPumpBudgetMs)
            break;
    }
    return handled;
}

void CTerminalWindow::WaitForEvent() {
    m_napTimer.start(kNapMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_napTimer.stop();
}

void CTerminalWindow::ConsoleChanged(std::size_t from) {
    if (from < m_consoleDirtyFrom)
        m_consoleDirtyFrom = from;
}

void CTerminalWindow::FlushConsole() {
    if (m_consoleDirtyFrom == kClean)
        return;
    m_console->Mirror(m_stream.Text().Text(), m_consoleDirtyFrom);
    m_consoleDirtyFrom = kClean;
}

void CTerminalWindow::TypingLine(bool typing) {
    FlushConsole();
    m_console->SetTextCursorShown(typing);
}

void CTerminalWindow::ShowPicture(const Picture& picture) { m_layer->ShowImage(ImageFromPicture(picture)); }

void CTerminalWindow::RedrawConsole() { m_layer->Clear(); }

ClientArea CTerminalWindow::ClientSize() const { return ClientArea{m_layer->width(), m_layer->height()}; }

void CTerminalWindow::DrawChart(const ChartGeometry& chart) { m_layer->DrawChart(chart, VisibleConsoleArea()); }

QRect CTerminalWindow::VisibleConsoleArea() const {
    const QWidget* viewport = m_console->viewport();
    return QRect(m_layer->mapFrom(this, viewport->mapTo(this, QPoint(0, 0))), viewport->size());
}

int32_t CTerminalWindow::KeyState(uint8_t virtualKey) const { return m_keys.State(virtualKey); }

void CTerminalWindow::keyPressEvent(QKeyEvent* event) {
    const uint8_t code = VirtualKeyFromQt(event->key(), event->modifiers());
    if (m_finalKey.IsOpen()) {
        FinalKeyPressed(*event, code);
        return;
    }
    if (code)
        m_keys.Press(code);
    TypeCharacters(*event);
}

// A final key that types goes to the waiting reader like any typed character (which echoes it, as it always did);
// one that types nothing ends the wait through the pump.
void CTerminalWindow::FinalKeyPressed(const QKeyEvent& event, uint8_t virtualKey) {
    const bool typesText = !TypedText(event).isEmpty();
    if (!m_finalKey.Pressed(virtualKey, typesText, event.timestamp()))
        return;
    if (typesText)
        TypeCharacters(event);
    else
        m_finished = true;
}

// A key held down repeats as press and release pairs on some window systems; only the real release counts, so a
// program polling the key sees it down all the time it is held.
void CTerminalWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat())
        return;
    if (uint8_t code = VirtualKeyFromQt(event->key(), event->modifiers())) {
        m_keys.Release(code);
        m_finalKey.Released(code, event->timestamp());
    }
}

// Each typed character enters the ring as its UTF-8 bytes, all of them or, when the ring is full, none.
void CTerminalWindow::TypeCharacters(const QKeyEvent& event) {
    const QString text = TypedText(event);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        m_stream.Ring().PutAll(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        i += length - 1;
    }
}

// Closing ends the process only while the program runs; once it has ended, closing is the final key's answer too,
// and the entry goes on to report the run's own exit status.
void CTerminalWindow::closeEvent(QCloseEvent* event) {
    if (m_closingByProgram || m_finalKey.IsOpen()) {
        m_finished = true;
        event->accept();
        return;
    }
    event->ignore();
    if (m_asking)
        return;
    m_asking = true;
    const bool agreed = m_question->ConfirmClose(this);
    m_asking = false;
    if (agreed)
        m_exit(0);
}

void CTerminalWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void CTerminalWindow::LayOut() {
    QRect area = rect();
    if (EndedNoteShown()) {
        const int noteHeight = m_endedNote->sizeHint().height();
        area.setHeight(std::max(0, height() - noteHeight));
        m_endedNote->setGeometry(0, area.height(), width(), noteHeight);
    }
    m_console->setGeometry(area);
    m_layer->setGeometry(area);
}

bool CTerminalWindow::focusNextPrevChild(bool) { return false; }
