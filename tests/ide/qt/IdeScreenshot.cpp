// Not a test: shows the IDE with FILE open and compiled in one application look, for the pictures in docs/images
// (see docs/images/make-screenshots.sh). It runs until it is ended.
//   ide_screenshot LOOK FILE
#include <cstdio>

#include <QApplication>

#include "IdeTestSupport.h"
#include "ide/KitFolders.h"
#include "ide/qt/KestrelView.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: ide_screenshot LOOK FILE\n", stderr);
        return 2;
    }
    ScriptedDialogs dialogs;
    CIdeEnvironment environment{QString::fromStdString(KitFolders::ExecutableFolder()), &dialogs};
    CMainFrame frame(environment);
    frame.OnLook(QString::fromLocal8Bit(argv[1]).toInt());
    if (!frame.OpenFile(QString::fromLocal8Bit(argv[2]))) return 1;
    frame.move(0, 0);
    frame.resize(1100, 720);
    frame.show();
    frame.OnCompile();
    frame.View().moveCursor(QTextCursor::Start);
    frame.View().GoToLine(12);
    return QApplication::exec();
}
