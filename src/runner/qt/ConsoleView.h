// The console control: a read-only text area that mirrors the console text model.
//
// The model keeps the program's output bytes as the console has always held them, every line ended by CR LF; the
// view shows each CR LF as one line break and the rest as UTF-8 text. Only the part that changed is replaced, so
// printing stays cheap however long the text grows. Lines longer than the view wrap onto the next rows; the model
// knows nothing of that. The view never takes the keyboard focus: all typing goes to the
// main window. While a line is being typed the view shows a text cursor at the end of the text.
#pragma once

#include <cstddef>
#include <string>

#include <QPlainTextEdit>

class CConsoleView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CConsoleView(QWidget* parent);

    // The model's text changed from byte `from` on: replace the shown text from there, put the caret at the end and
    // scroll to it.
    void Mirror(const std::string& text, std::size_t from);

    // Shows or hides the text cursor at the end of the text.
    void SetTextCursorShown(bool shown);
    bool TextCursorShown() const { return m_textCursorShown; }
    // Where the text cursor is drawn, in viewport coordinates.
    QRect TextCursorRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The number of UTF-16 units the view shows for these model bytes, read from byte `from` (a unit start).
    static std::size_t ShownLength(const std::string& bytes, std::size_t from);

    std::string m_mirrored;          // the model bytes the view shows
    std::size_t m_shownLength = 0;   // ShownLength(m_mirrored, 0), kept up to date
    bool m_textCursorShown = false;
};
