/*
 * Shows a run's output in a read-only text view of bounded length and takes one input line at a
 * time. The input line's enabled state is the whole record of whether text is accepted: WantInput
 * and AllowInput set it, EndInput clears it. Enter goes through SendInput, which closes the input,
 * echoes the line and then emits it.
 */
#include "ide/qt/DeviceConsole.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ide/qt/IdeWindowTexts.h"

CDeviceConsole::CDeviceConsole(QWidget* parent)
    : QWidget(parent), m_output(new QPlainTextEdit(this)), m_input(new QLineEdit(this)) {
    setObjectName("DeviceConsole");
    m_output->setObjectName("DeviceConsoleOutput");
    m_output->setReadOnly(true);
    m_output->setMaximumBlockCount(kMaxLines);
    // Output is no edit: an undo history of it would grow with every line of a flood.
    m_output->setUndoRedoEnabled(false);
    m_output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_output->setPlaceholderText(IdeWindowText::kConsoleTitle);
    m_input->setObjectName("DeviceConsoleInput");
    m_input->setPlaceholderText(IdeWindowText::kConsoleInputHint);
    m_input->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_output, 1);
    layout->addWidget(m_input);
    connect(m_input, &QLineEdit::returnPressed, this, &CDeviceConsole::SendInput);
}

void CDeviceConsole::Clear() {
    m_output->clear();
    EndInput();
}

void CDeviceConsole::AppendOutput(const QString& text, bool cut) {
    // Of a batch longer than the console holds only its end would stay: the rest is not laid out at all.
    qsizetype from = text.size();
    for (int lines = 0; from > 0 && lines < kMaxLines; ++lines) from = text.lastIndexOf(QLatin1Char('\n'), from - 1);
    if (from > 0) {
        m_output->clear();
        cut = true;
    }
    // A cursor of its own leaves the user's cursor and selection in the view alone.
    QTextCursor end(m_output->document());
    end.movePosition(QTextCursor::End);
    if (cut) end.insertText(IdeWindowText::kConsoleOlderCut);
    end.insertText(from > 0 ? text.mid(from + 1) : text);
    m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

void CDeviceConsole::WantInput() {
    m_input->setEnabled(true);
    m_input->setFocus(Qt::OtherFocusReason);
}

void CDeviceConsole::AllowInput() { m_input->setEnabled(true); }

void CDeviceConsole::EndInput() {
    m_input->clear();
    m_input->setEnabled(false);
}

bool CDeviceConsole::WaitsForInput() const { return m_input->isEnabled(); }

QString CDeviceConsole::OutputText() const { return m_output->toPlainText(); }

void CDeviceConsole::SendInput() {
    const QString line = m_input->text();
    // The text is read first because EndInput clears it. The signal goes last, so a listener that
    // opens the input again at once is not undone.
    EndInput();
    AppendOutput(line + QLatin1Char('\n'));
    Q_EMIT LineEntered(line);
}
