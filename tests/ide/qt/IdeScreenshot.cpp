// Not a test: shows the IDE in one application look, for the pictures in docs/images (see
// docs/images/make-screenshots.sh). It runs until it is ended.
//   ide_screenshot LOOK FILE [SCENE]
// SCENE: "compile" (the default: FILE compiled), "console" (FILE compiled and running on the embedded machine,
// waiting in INPUT after a guess typed into the device console), "run-error" (FILE compiled and run on the
// embedded machine until its run-time error, which is marked), "typing" (FILE as the editor marks it before any
// Compile).
#include <cstdio>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "IdeTestSupport.h"
#include "ide/KitFolders.h"
#include "ide/qt/DeviceConsole.h"
#include "ide/qt/KestrelView.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fputs("usage: ide_screenshot LOOK FILE [compile|console|run-error]\n", stderr);
        return 2;
    }
    const QString scene = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("compile");
    ScriptedDialogs dialogs;
    CIdeEnvironment environment{QString::fromStdString(KitFolders::ExecutableFolder()), &dialogs};
    CMainFrame frame(environment);
    frame.OnLook(QString::fromLocal8Bit(argv[1]).toInt());
    if (!frame.OpenFile(QString::fromLocal8Bit(argv[2]))) return 1;
    frame.move(0, 0);
    frame.resize(1100, 720);
    frame.show();
    // "typing": no Compile; what the editor marks by itself after a pause.
    if (scene != QStringLiteral("typing")) frame.OnCompile();
    frame.View().moveCursor(QTextCursor::Start);
    frame.View().GoToLine(12);
    if (scene == QStringLiteral("console")) {
        frame.OnEmbeddedRun();
        // One guess typed and sent, the next one being typed.
        QTimer::singleShot(1500, &frame, [&frame] {
            frame.Console().Input().setText(QStringLiteral("50"));
            Q_EMIT frame.Console().Input().returnPressed();
            QTimer::singleShot(700, &frame, [&frame] { frame.Console().Input().setText(QStringLiteral("75")); });
        });
    } else if (scene == QStringLiteral("run-error")) {
        frame.OnEmbeddedRun();
    }
    return QApplication::exec();
}
