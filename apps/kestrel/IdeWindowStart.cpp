#include "IdeWindowStart.h"

#include <cstdio>

#include <QApplication>
#include <QIcon>
#include <QStringList>

#include "ide/KitFolders.h"
#include "ide/qt/MainFrame.h"

int RunIdeWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kestrel.svg")));
    // Qt has taken its own options (-platform, -style ...); what is left is the file to open, if any.
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() > 1) {
        std::fputs("usage: kestrel [FILE]\n", stderr);
        return 2;
    }
    CIdeEnvironment environment;
    environment.kitFolder = QString::fromStdString(KitFolders::ExecutableFolder());
    CMainFrame frame(environment);
    // A file that cannot be opened ends the start: the box has told why, and no window is shown.
    if (!arguments.isEmpty() && !frame.OpenFile(arguments.front())) return 1;
    frame.show();
    frame.OfferJournalRestore();
    return app.exec();
}
