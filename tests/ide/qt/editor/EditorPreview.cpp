// Draws the editor with a source file into a PNG, for looking at colours and layout by eye:
//   editor_preview SOURCE OUT.png [--dark] [--mark LINE]...
#include <QApplication>
#include <QFile>
#include <QStyleFactory>

#include <cstdio>

#include "ide/qt/editor/CodeEditor.h"

// Loads the source into a CodeEditor, applies the options, shows the widget and saves a grab of
// it. Wrong usage returns 2; an unreadable source or a failed save returns 1.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: editor_preview SOURCE OUT.png [--dark] [--mark LINE]...\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "editor_preview: cannot read %s\n", argv[1]);
        return 1;
    }
    app.setStyle(QStyleFactory::create("Fusion"));
    QStringList options;
    for (int i = 3; i < argc; ++i) options.append(QString::fromLocal8Bit(argv[i]));
    if (options.contains("--dark")) {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x30));
        dark.setColor(QPalette::WindowText, QColor(0xdc, 0xdc, 0xdc));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x22));
        dark.setColor(QPalette::Text, QColor(0xdc, 0xdc, 0xdc));
        dark.setColor(QPalette::Highlight, QColor(0x3d, 0x6f, 0xb4));
        app.setPalette(dark);
    }
    // Built after the style and palette are set, so it takes them up from the start.
    CodeEditor editor;
    editor.setPlainText(QString::fromUtf8(source.readAll()));
    editor.resize(720, 480);
    editor.show();
    QList<LineMark> marks;
    for (int i = 0; i + 1 < options.size(); ++i)
        if (options[i] == "--mark") marks.append({options[i + 1].toInt(), DiagnosticSeverity::Error, "marked"});
    editor.SetLineMarks(marks);
    editor.GoToLine(5);
    // Lets events still queued from showing and changing the editor run before the picture is
    // taken.
    app.processEvents();
    return editor.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
