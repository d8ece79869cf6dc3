// The runner's window: a console control filling the client area, a layer above it for pictures and the chart, and
// the keyboard feeding the key-state table and the console's typed characters.
//
// The window is the machine's TerminalHost. There is no event loop of its own: events are handled only when the
// machine or a reader waiting for typing pumps, one short burst at a time, all on one thread. While the program runs,
// closing the window asks first; agreeing ends the process at once, even in the middle of a running program. Once the
// program has ended, a note under the console says that a key closes the window, and closing asks nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <QTimer>
#include <QWidget>

#include "runner/FinalKeyGate.h"
#include "runner/KeyStateTable.h"
#include "runner/TerminalHost.h"

class QLabel;
class CCloseQuestion;
class CConsoleView;
class CPaintLayer;
class ConsoleStream;

class CTerminalWindow : public QWidget, public TerminalHost {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Plover Terminal v1.0";
    static constexpr int kWidth = 544;
    static constexpr int kHeight = 375;
    static constexpr const char* kEndedNote = "The program has ended. Press a key to close the window.";

    // What agreeing to close does; by default the process ends with the code at once.
    using ExitAction = std::function<void(int)>;

    // Typed characters go into the stream's ring, and the console mirrors the stream's text. The stream's host is
    // set to this window; the stream must outlive it.
    explicit CTerminalWindow(ConsoleStream& stream);
    ~CTerminalWindow() override;

    void SetCloseQuestion(std::unique_ptr<CCloseQuestion> question);
    void SetExitAction(ExitAction action);

    // The run is over and the final key is awaited: the note shows under the console (the window grows by its
    // height, so nothing of the console is covered), keys held down now are ignored until released, and closing
    // asks nothing.
    void ProgramEnded();
    bool EndedNoteShown() const;

    // Closes the window without asking, when the run is over.
    void CloseByProgram();

    // TerminalHost. Pumping gives false once the run is over and the window was closed or a key that types nothing
    // was pressed: no character can come any more, so the final key's wait ends.
    bool PumpEvent() override;
    void ConsoleChanged(std::size_t from) override;
    void ShowPicture(const Picture& picture) override;
    void RedrawConsole() override;
    ClientArea ClientSize() const override;
    void DrawChart(const ChartGeometry& chart) override;
    int32_t KeyState(uint8_t virtualKey) const override;
    void TypingLine(bool typing) override;

    // Brings the console control up to date with the stream's text (pumping does this first).
    void FlushConsole();

    CConsoleView& Console() { return *m_console; }
    CPaintLayer& Layer() { return *m_layer; }
    const KeyStateTable& Keys() const { return m_keys; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Tab is a key for the program, not a move between controls.
    bool focusNextPrevChild(bool next) override;

private:
    void TypeCharacters(const QKeyEvent& event);
    // A key pressed once the program has ended: the final key, or ignored.
    void FinalKeyPressed(const QKeyEvent& event, uint8_t virtualKey);
    // The console and the paint layer fill the client area above the note, when it shows.
    void LayOut();
    // The console's text area in the paint layer's coordinates: what no scroll bar or frame covers.
    QRect VisibleConsoleArea() const;
    // Handles what is pending, for a short while at most; true when something was handled.
    bool HandlePendingEvents();
    // Sleeps until the next event arrives, or a few milliseconds at most.
    void WaitForEvent();

    ConsoleStream& m_stream;
    CConsoleView* m_console;
    CPaintLayer* m_layer;
    QLabel* m_endedNote;
    KeyStateTable m_keys;
    FinalKeyGate m_finalKey;
    std::unique_ptr<CCloseQuestion> m_question;
    ExitAction m_exit;
    QTimer m_napTimer;
    std::size_t m_consoleDirtyFrom;
    uint64_t m_lastPumpTicks = 0;
    std::chrono::steady_clock::time_point m_lastHandled;
    bool m_closingByProgram = false;
    bool m_asking = false;
    bool m_finished = false;   // after the end: closed, or a key that types nothing was pressed
};
