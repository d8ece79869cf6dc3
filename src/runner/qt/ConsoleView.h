// The console control: a read-only text area that mirrors the console text model.
//
// The model keeps the text as the console has always held it, every line ended by CR LF; the view shows each CR LF
// as one line break. Only the part that changed is replaced, so printing stays cheap however long the text grows.
// The view never takes the keyboard focus: all typing goes to the main window.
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

private:
    // The number of characters the view shows for these model bytes (each CR LF is one line break).
    static std::size_t ShownLength(const std::string& bytes, std::size_t from);

    std::string mirrored_;          // the model bytes the view shows
    std::size_t shownLength_ = 0;   // ShownLength(mirrored_, 0), kept up to date
};
