// The help while typing, in a file of some thousands of lines: what is typed is analysed after a pause on the
// worker thread, never on the window's while typing (the count of analyses on each proves it), and its findings
// are underlined before any Compile; Ctrl+Space offers the program's names and a library procedure that brings
// its USE line along; F12 and F2 work on the text as it now is; the tooltip documents a library procedure.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QStringListModel>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>

#include "IdeTestSupport.h"
#include "ide/qt/KestrelView.h"
#include "ide/qt/LiveAnalysis.h"

using namespace IdeCommand;

class LiveAnalysisTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void TypingInALargeFileIsHelpedWithoutWaiting();
};

namespace {

// The kit's libraries beside the scratch kit's stand-in runner, where the window looks for them.
void CopyLibraries(const ScratchKit& kit) {
    for (const char* folder : {"stdlib", "function"}) {
        const QDir source(QStringLiteral(KESTREL_EXAMPLES_DIR "/../lib/") + folder);
        QDir().mkpath(kit.File(folder));
        for (const QString& name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), kit.File(folder) + "/" + name);
    }
}

constexpr int kCalls = 4000;

// USE line, a global, a procedure, and thousands of calls of it (lines 6 to kCalls + 5).
QByteArray LargeProgram() {
    QByteArray text = "USE \"NUMBERS.BAS\"\nTOTAL = 0\nSUB ADDUP(AMOUNT)\n  TOTAL = TOTAL + AMOUNT\nEND SUB\n";
    for (int i = 0; i < kCalls; ++i) text += "ADDUP(" + QByteArray::number(i % 97) + ")\n";
    return text + "COUNTER = GCD(12, 18)\n";
}

void PutCaret(CKestrelView& view, int line, int column) {
    QTextCursor cursor(view.document()->findBlockByNumber(line - 1));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column - 1);
    view.setTextCursor(cursor);
}

QStringList Offered(QCompleter* completer) {
    return static_cast<QStringListModel*>(completer->model())->stringList();
}

} // namespace

void LiveAnalysisTest::TypingInALargeFileIsHelpedWithoutWaiting() {
    ScratchKit kit;
    CopyLibraries(kit);
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("big.bas"), LargeProgram());
    QVERIFY(frame->OpenFile(kit.File("big.bas")));
    CLiveAnalysis& analysis = frame->Analysis();
    CKestrelView& view = frame->View();
    QTRY_VERIFY_WITH_TIMEOUT(analysis.AnalysesOnWorker() >= 1 && analysis.Latest().symbols.symbols.size() > 3, 30000);
    const int here = analysis.AnalysesHere(), onWorker = analysis.AnalysesOnWorker();

    // A misspelt keyword typed at the end is underlined with its message, from the worker's analysis.
    view.moveCursor(QTextCursor::End);
    QTest::keyClicks(&view, "PRNIT 1");
    const int typedLine = view.CurrentLine();
    QCOMPARE(typedLine, kCalls + 7);
    QTRY_VERIFY_WITH_TIMEOUT(!view.Marks().isEmpty(), 30000);
    QCOMPARE(view.Marks().first().line, typedLine);
    QCOMPARE(view.Marks().first().column, 1);
    QVERIFY2(view.MarksText(typedLine).contains("did you mean PRINT?"), qPrintable(view.MarksText(typedLine)));
    QCOMPARE(analysis.AnalysesHere(), here);
    QVERIFY(analysis.AnalysesOnWorker() > onWorker);
    QVERIFY(!QFile::exists(kit.File("big.bin")) && !QFile::exists(kit.File("tmp.cod")));

    // Mended, the underline goes; three letters typed offer the names of the latest analysis, still without waiting.
    QTest::keyClick(&view, Qt::Key_Home);
    QTest::keyClicks(&view, "X = 1 : ");
    view.moveCursor(QTextCursor::EndOfLine);
    for (int i = 0; i < 7; ++i) QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClicks(&view, "PRINT COU");
    QCompleter* completer = view.Completer();
    QVERIFY(completer && completer->popup()->isVisible());
    QCOMPARE(completer->currentCompletion(), QString("COUNTER"));
    QTest::keyClick(completer->popup(), Qt::Key_Escape);
    QCOMPARE(analysis.AnalysesHere(), here);
    QTRY_VERIFY_WITH_TIMEOUT(view.Marks().isEmpty(), 30000);

    // Ctrl+Space: keywords, the program's names and UCASE$ of STRING.LIB, which brings its USE line after the
    // program's own. One undo takes both back.
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, "S$ = UCA");
    frame->Action(EditComplete)->trigger();
    QVERIFY(completer->popup()->isVisible());
    for (const char* word : {"UCASE$", "TOTAL", "ADDUP", "COUNTER", "X", "GCD%", "PRINT", "WHILE", "MID$"})
        QVERIFY2(Offered(completer).contains(word), word);
    QCOMPARE(Offered(completer).count("GCD%"), 1);  // brought in already: once, without a USE line
    QCOMPARE(completer->currentCompletion(), QString("UCASE$"));
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QCOMPARE(view.document()->findBlockByNumber(1).text(), QString("USE \"STRING.LIB\""));
    QCOMPARE(view.textCursor().block().text(), QString("S$ = UCASE$"));
    QCOMPARE(view.CurrentLine(), typedLine + 2);
    view.undo();
    QCOMPARE(view.document()->findBlockByNumber(1).text(), QString("TOTAL = 0"));
    QCOMPARE(view.textCursor().block().text(), QString("S$ = UCA"));

    // F12 on a call far down goes to the procedure; F2 renames the global at every place, in one undo step.
    PutCaret(view, kCalls, 3);
    frame->Action(EditGoToDefinition)->trigger();
    QCOMPARE(view.CurrentLine(), 3);
    QCOMPARE(view.textCursor().selectedText(), QString("ADDUP"));
    PutCaret(view, 2, 1);
    dialogs.names.push_back("SUM");
    frame->Action(EditRename)->trigger();
    QCOMPARE(view.document()->findBlockByNumber(1).text(), QString("SUM = 0"));
    QCOMPARE(view.document()->findBlockByNumber(3).text(), QString("  SUM = SUM + AMOUNT"));
    view.undo();
    QCOMPARE(view.document()->findBlockByNumber(3).text(), QString("  TOTAL = TOTAL + AMOUNT"));

    // The tooltip over a library procedure gives its signature, as its comments name the parameters, and its
    // documentation from the comment above it in the library.
    PutCaret(view, kCalls + 6, 12);
    view.ensureCursorVisible();
    const QPoint over = view.cursorRect().center();
    QHelpEvent help(QEvent::ToolTip, over, view.viewport()->mapToGlobal(over));
    QCoreApplication::sendEvent(view.viewport(), &help);
    QVERIFY2(QToolTip::text().startsWith("FUNCTION GCD%(A%, B%) : integer\nThe greatest common divisor"),
             qPrintable(QToolTip::text()));
}

int main(int argc, char** argv) {
    UsePrivateSettingsAndState();
    QApplication app(argc, argv);
    LiveAnalysisTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LiveAnalysisTest.moc"
