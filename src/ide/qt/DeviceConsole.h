#pragma once
// CDeviceConsole: the embedded machine's console beside the message list. It shows a run's output as the device
// prints it (whole lines, in reading order, the newest at the bottom) and has an input line that takes the user's
// text while the program waits in INPUT; Enter sends it, and it is echoed after the prompt as a terminal would.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CDeviceConsole : public QWidget {
    Q_OBJECT
public:
    // The output keeps at most this many lines; older ones scroll away for good.
    static constexpr int kMaxLines = 2000;

    explicit CDeviceConsole(QWidget* parent = nullptr);

    void Clear();
    // Output of the run; `cut` when older output was left out before it (a flood).
    void AppendOutput(const QString& text, bool cut = false);
    // The program waits for a line: the input takes the focus.
    void WantInput();
    // Input is taken, but the focus stays where it is (a program under the debugger may read at any time).
    void AllowInput();
    // The run ended: no more input is taken.
    void EndInput();

    QString OutputText() const;
    QLineEdit& Input() { return *m_input; }
    bool WaitsForInput() const;

Q_SIGNALS:
    void LineEntered(const QString& line);

private:
    void SendInput();

    QPlainTextEdit* m_output;
    QLineEdit* m_input;
};
