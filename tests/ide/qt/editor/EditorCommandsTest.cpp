// Find, Replace and Go to line, through their shortcuts and their dialogs, on a real editor in a window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "ide/qt/editor/CodeEditor.h"
#include "ide/qt/editor/EditorCommands.h"
#include "ide/qt/editor/FindBar.h"

namespace {

// The test data below rests on offsets into this text. The lines start at 0, 14 and 26; PRINT in
// any case stands at 0, 14 and 33, "Hello" at 7 and "hello" at 20. Changing a character here moves
// the expected starts and the replaced texts.
const char* const kSource = "PRINT \"Hello\"\nprint hello\nX = 1: PRINT X\n";

// A window holding one editor and its commands, shown and active so that shortcuts reach it.
struct EditorWindow {
    // The initializers run in the order of the member declarations, so window exists before it
    // becomes the editor's parent, and editor is set before commands receives it.
    EditorWindow() : editor(new CodeEditor(&window)), commands(editor, &window) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        // Loading the text also puts the caret at 0 and empties the undo history, so a test's
        // first search starts at the top.
        editor->setPlainText(kSource);
        window.resize(500, 300);
        window.show();
        // A shortcut with Qt's default context fires only while its window is active; showing the
        // window alone does not ensure that.
        QApplication::setActiveWindow(&window);
        editor->setFocus();
    }
    // Qt returns a line break inside a selection as U+2029, not '\n'. The searches here match
    // within one line, so the text can be compared directly.
    QString Selection() const { return editor->textCursor().selectedText(); }
    int SelectionStart() const { return editor->textCursor().selectionStart(); }

    // Keep this order of members: they are destroyed in reverse, so commands goes first, while the
    // editor it was given still exists, and window then deletes the editor as its child.
    QWidget window;
    CodeEditor* editor;
    EditorCommands commands;
};

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds. Each
// test function builds its own EditorWindow, so no caret position, undo history or search option
// passes from one row or test to the next.
class EditorCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ActionsCarryTheirShortcuts();
    void FindSteps_data();
    void FindSteps();
    void ReplaceAll_data();
    void ReplaceAll();
    void ReplaceAllIsOneUndoStep();
    void ReplaceReplacesTheMatchThenMovesOn();
    void ShortcutsDriveTheFindBar();
    void GoToLineAsksForANumber();
    void WholeWordsAndRegularExpressions_data();
    void WholeWordsAndRegularExpressions();
    void TheBarSitsUnderTheEditorAndEscClosesIt();
};

void EditorCommandsTest::ActionsCarryTheirShortcuts() {
    EditorWindow w;
    struct Row {
        QAction* action;
        const char* text;
        QKeySequence key;
    } rows[] = {
        {w.commands.FindAction(), "&Find...", QKeySequence("Ctrl+F")},
        {w.commands.ReplaceAction(), "R&eplace...", QKeySequence("Ctrl+H")},
        {w.commands.FindNextAction(), "Find &Next", QKeySequence("F3")},
        {w.commands.FindPreviousAction(), "Find &Previous", QKeySequence("Shift+F3")},
        {w.commands.GoToLineAction(), "&Go To Line...", QKeySequence("Ctrl+G")},
    };
    // The count catches an action that is added to the commands but not to the rows above.
    QCOMPARE(w.commands.Actions().size(), 5);
    for (const Row& row : rows) {
        QCOMPARE(row.action->text(), QString(row.text));
        QCOMPARE(row.action->shortcut(), row.key);
        QVERIFY(!row.action->statusTip().isEmpty());
        // The action has to be added to the window itself for its shortcut to work there without a
        // menu that holds it.
        QVERIFY(w.window.actions().contains(row.action));
    }
}

// Each row searches from where the previous search of the row left the caret; the list is the selection start of
// each match found (-1: none).
void EditorCommandsTest::FindSteps_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QList<int>>("starts");
    // From the caret at 0 the matches come at 0, 14 and 33; the fourth search finds nothing
    // further and wraps to 0.
    QTest::newRow("forward, any case, wraps") << "print" << false << false << QList<int>{0, 14, 33, 0};
    QTest::newRow("forward, match case") << "PRINT" << false << true << QList<int>{0, 33, 0};
    // With the caret at 0 nothing lies before it, so the first backward search already wraps, to
    // the last match at 33.
    QTest::newRow("backward wraps from the start") << "print" << true << false << QList<int>{33, 14, 0, 33};
    QTest::newRow("not there") << "GOTO" << false << false << QList<int>{-1};
    // "Hello" at 7 is passed over. The only match is at 20, so the second search wraps round to
    // the same place and still counts as found.
    QTest::newRow("lower case only with match case") << "hello" << false << true << QList<int>{20, 20};
}

void EditorCommandsTest::FindSteps() {
    QFETCH(QString, text);
    QFETCH(bool, backward);
    QFETCH(bool, matchCase);
    QFETCH(QList<int>, starts);
    EditorWindow w;
    // One window serves the whole list, because each search has to go on from the selection the
    // last one left.
    for (int expected : starts) {
        bool found = w.commands.Find(text, backward, matchCase);
        QCOMPARE(found, expected >= 0);
        if (found) {
            QCOMPARE(w.SelectionStart(), expected);
            // The case is ignored here since "print" may select "PRINT"; whether matchCase was
            // respected shows in the start offsets.
            QCOMPARE(w.Selection().compare(text, Qt::CaseInsensitive), 0);
        }
    }
}

void EditorCommandsTest::ReplaceAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    QTest::newRow("any case") << "print" << "?" << false << 3 << "? \"Hello\"\n? hello\nX = 1: ? X\n";
    QTest::newRow("match case") << "hello" << "Bye" << true << 1 << "PRINT \"Hello\"\nprint Bye\nX = 1: PRINT X\n";
    // The replacement contains the searched text, so a search that went over its own insertions
    // would never end or would count more than 2.
    QTest::newRow("replacement holds the text") << "X" << "XX" << true << 2
                                                << "PRINT \"Hello\"\nprint hello\nXX = 1: PRINT XX\n";
    QTest::newRow("to nothing") << "PRINT " << "" << true << 2 << "\"Hello\"\nprint hello\nX = 1: X\n";
    QTest::newRow("nothing to find") << "" << "x" << false << 0 << kSource;
}

void EditorCommandsTest::ReplaceAll() {
    QFETCH(QString, text);
    QFETCH(QString, with);
    QFETCH(bool, matchCase);
    QFETCH(int, count);
    QFETCH(QString, result);
    EditorWindow w;
    QCOMPARE(w.commands.ReplaceAll(text, with, matchCase), count);
    QCOMPARE(w.editor->toPlainText(), result);
}

void EditorCommandsTest::ReplaceAllIsOneUndoStep() {
    EditorWindow w;
    // The typing puts an earlier step on the undo stack. One undo must take back all three
    // replacements and leave "REM " in place.
    QTest::keyClicks(w.editor, "REM ");
    QString before = w.editor->toPlainText();
    QCOMPARE(w.commands.ReplaceAll("print", "?", false), 3);
    w.editor->undo();
    QCOMPARE(w.editor->toPlainText(), before);
    w.editor->redo();
    QCOMPARE(w.editor->toPlainText().count('?'), 3);
}

void EditorCommandsTest::ReplaceReplacesTheMatchThenMovesOn() {
    EditorWindow w;
    // Nothing selected yet: the first Replace only finds.
    QVERIFY(w.commands.Replace("print", "?", false));
    QCOMPARE(w.editor->toPlainText(), QString(kSource));
    QCOMPARE(w.SelectionStart(), 0);
    QVERIFY(w.commands.Replace("print", "?", false));
    QVERIFY(w.editor->toPlainText().startsWith("? \"Hello\"\nprint"));
    // The first line has shrunk from 13 characters to 9, so with its line end the next "print" now
    // starts at 10 instead of 14.
    QCOMPARE(w.SelectionStart(), 10);
}

void EditorCommandsTest::ShortcutsDriveTheFindBar() {
    EditorWindow w;
    QTest::keyClick(w.editor, Qt::Key_F, Qt::ControlModifier);
    FindBar* dialog = w.commands.Bar();
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->ReplaceMode());
    QVERIFY(!dialog->ReplaceField()->isVisible());

    QTest::keyClicks(dialog->FindField(), "PRINT");
    // With the case matched only 0 and 33 remain, so the steps below alternate between these two
    // and never stop at 14.
    dialog->SetMatchCase(true);
    QTest::mouseClick(dialog->FindNextButton(), Qt::LeftButton);
    QCOMPARE(w.SelectionStart(), 0);
    // F3 from the dialog, then from the editor's window.
    QTest::keyClick(dialog->FindField(), Qt::Key_F3);
    QCOMPARE(w.SelectionStart(), 33);
    QApplication::setActiveWindow(&w.window);
    QTest::keyClick(w.editor, Qt::Key_F3);
    QCOMPARE(w.SelectionStart(), 0);
    QTest::keyClick(w.editor, Qt::Key_F3);
    QCOMPARE(w.SelectionStart(), 33);
    QTest::keyClick(w.editor, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(w.SelectionStart(), 0);

    dialog->SetFindText("GOTO");
    QTest::mouseClick(dialog->FindNextButton(), Qt::LeftButton);
    QVERIFY(dialog->Status().contains("Not found"));

    QApplication::setActiveWindow(&w.window);
    // Ctrl+H turns the bar that is already open into replace mode; the checks go on with the same
    // pointer.
    QTest::keyClick(w.editor, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(dialog->ReplaceMode());
    QVERIFY(dialog->ReplaceField()->isVisible());
    dialog->SetFindText("print");
    // The option is still on from the search above; left on, "print" would match once instead of
    // three times.
    dialog->SetMatchCase(false);
    dialog->SetReplaceText("?");
    QTest::mouseClick(dialog->ReplaceAllButton(), Qt::LeftButton);
    QCOMPARE(dialog->Status(), QString("3 replaced"));
    QCOMPARE(w.editor->toPlainText().count('?'), 3);
}

void EditorCommandsTest::GoToLineAsksForANumber() {
    EditorWindow w;
    QTest::keyClick(w.editor, Qt::Key_G, Qt::ControlModifier);
    // The key click has returned while the dialog is still open, so the command must not block in
    // a nested event loop; otherwise the test would hang before it could answer.
    QInputDialog* ask = w.commands.GoToLineDialog();
    QVERIFY(ask && ask->isVisible());
    QCOMPARE(ask->intMaximum(), w.editor->LineCount());
    ask->setIntValue(3);
    ask->accept();
    // Lines and columns count from 1.
    QCOMPARE(w.editor->CurrentLine(), 3);
    QCOMPARE(w.editor->CurrentColumn(), 1);
}

// The options of a search: whole words only, a regular expression (its groups in the replacement), both; a bad
// expression finds nothing and says why.
void EditorCommandsTest::WholeWordsAndRegularExpressions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("result");
    QTest::newRow("whole words") << "X" << true << false << "Y"
                                 << "PRINT \"Hello\"\nprint hello\nY = 1: PRINT Y\n";
    QTest::newRow("a part of a word is no whole word") << "ell" << true << false << "?" << kSource;
    QTest::newRow("regular expression with a group") << "print (\\w+)" << false << true << "SHOW \\1"
                                                     << "PRINT \"Hello\"\nSHOW hello\nX = 1: SHOW X\n";
    // Both "Hello" and "hello" become H, since the test leaves case matching at its initial
    // setting, off.
    QTest::newRow("both") << "h\\w*" << true << true << "H" << "PRINT \"H\"\nprint H\nX = 1: PRINT X\n";
    QTest::newRow("a bad expression") << "print (" << false << true << "?" << kSource;
}

void EditorCommandsTest::WholeWordsAndRegularExpressions() {
    QFETCH(QString, text);
    QFETCH(bool, wholeWords);
    QFETCH(bool, regex);
    QFETCH(QString, with);
    QFETCH(QString, result);
    EditorWindow w;
    FindBar* bar = w.commands.Bar();
    bar->SetFindText(text);
    bar->SetReplaceText(with);
    bar->SetWholeWords(wholeWords);
    bar->SetRegularExpression(regex);
    QTest::mouseClick(bar->ReplaceAllButton(), Qt::LeftButton);
    QCOMPARE(w.editor->toPlainText(), result);
    // An unchanged text means nothing was replaced, and the bar has to tell a bad expression from
    // a search without matches. The actual status is printed on failure.
    if (result == kSource) QVERIFY2(bar->Status().startsWith(text == "print (" ? "Not a regular expression" : "Not found"),
                                    qPrintable(bar->Status()));
}

void EditorCommandsTest::TheBarSitsUnderTheEditorAndEscClosesIt() {
    EditorWindow w;
    auto* layout = static_cast<QVBoxLayout*>(w.window.layout());
    // The host is set before Ctrl+F opens the bar, so that the bar appears inside the layout.
    w.commands.SetBarHost(layout);
    QTest::keyClick(w.editor, Qt::Key_F, Qt::ControlModifier);
    FindBar* bar = w.commands.Bar();
    QVERIFY(bar->isVisible());
    QVERIFY(!bar->isWindow());
    // The editor is item 0 of the layout, so index 1 is directly below it.
    QCOMPARE(layout->indexOf(bar), 1);
    // Both rectangles are in the coordinates of the common parent, and so can be compared.
    QVERIFY(bar->geometry().top() >= w.editor->geometry().bottom());
    QTest::keyClick(bar->FindField(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    // Closing the bar must hand the focus back, so that typing goes on in the editor.
    QVERIFY(w.editor->hasFocus());
}

QTEST_MAIN(EditorCommandsTest)
#include "EditorCommandsTest.moc"
