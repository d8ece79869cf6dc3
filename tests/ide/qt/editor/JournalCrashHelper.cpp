// Edits a document under a journal until it is killed: the stand-in for an IDE that dies mid-edit.
//   journal_crash_helper FOLDER DOCUMENT
// Every 10 ms it adds the line "line N"; the journal is written every 30 ms. After the first journal write it
// prints "journalled" on stdout, then goes on editing.
#include <QCoreApplication>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>

#include "ide/qt/editor/DocumentJournal.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: journal_crash_helper FOLDER DOCUMENT\n");
        return 2;
    }
    QTextDocument document;
    DocumentJournal journal(QString::fromLocal8Bit(argv[1]));
    journal.Attach(&document);
    journal.SetDocumentPath(QString::fromLocal8Bit(argv[2]), QStringLiteral("\r\n"));
    journal.SetInterval(30);

    int lines = 0;
    bool announced = false;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("line %1\n").arg(++lines));
        if (!announced && QFile::exists(journal.JournalFile())) {
            announced = true;
            std::printf("journalled\n");
            std::fflush(stdout);
        }
    });
    typing.start(10);
    return app.exec();
}
