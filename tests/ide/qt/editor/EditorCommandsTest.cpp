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
#include "ide/qt/editor/FindReplaceDialog.h"

namespace {

const char* const kSource = "PRINT \"Hello\"\nprint hello\nX = 1: PRINT X\n";

// A window holding one editor and its commands, shown and active so that shortcuts reach it.
struct EditorWindow {
    EditorWindow() : editor(new CodeEditor(&window)), commands(editor, &window) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        editor->setPlainText(kSource);
        window.resize(500, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        editor->setFocus();
    }
    QString selection() const { return editor->textCursor().selectedText(); }
    int selectionStart() const { return editor->textCursor().selectionStart(); }

    QWidget window;
    CodeEditor* editor;
    EditorCommands commands;
};

} // namespace

class EditorCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actionsCarryTheirShortcuts();
    void findSteps_data();
    void findSteps();
    void replaceAll_data();
    void replaceAll();
    void replaceAllIsOneUndoStep();
    void replaceReplacesTheMatchThenMovesOn();
    void shortcutsDriveTheFindDialog();
    void goToLineAsksForANumber();
};

void EditorCommandsTest::actionsCarryTheirShortcuts() {
    EditorWindow w;
    struct Row {
        QAction* action;
        const char* text;
        QKeySequence key;
    } rows[] = {
        {w.commands.findAction(), "&Find...", QKeySequence("Ctrl+F")},
        {w.commands.replaceAction(), "R&eplace...", QKeySequence("Ctrl+H")},
        {w.commands.findNextAction(), "Find &Next", QKeySequence("F3")},
        {w.commands.findPreviousAction(), "Find &Previous", QKeySequence("Shift+F3")},
        {w.commands.goToLineAction(), "&Go To Line...", QKeySequence("Ctrl+G")},
    };
    QCOMPARE(w.commands.actions().size(), 5);
    for (const Row& row : rows) {
        QCOMPARE(row.action->text(), QString(row.text));
        QCOMPARE(row.action->shortcut(), row.key);
        QVERIFY(!row.action->statusTip().isEmpty());
        QVERIFY(w.window.actions().contains(row.action));
    }
}

// Each row searches from where the previous search of the row left the caret; the list is the selection start of
// each match found (-1: none).
void EditorCommandsTest::findSteps_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QList<int>>("starts");
    QTest::newRow("forward, any case, wraps") << "print" << false << false << QList<int>{0, 14, 33, 0};
    QTest::newRow("forward, match case") << "PRINT" << false << true << QList<int>{0, 33, 0};
    QTest::newRow("backward wraps from the start") << "print" << true << false << QList<int>{33, 14, 0, 33};
    QTest::newRow("not there") << "GOTO" << false << false << QList<int>{-1};
    QTest::newRow("lower case only with match case") << "hello" << false << true << QList<int>{20, 20};
}

void EditorCommandsTest::findSteps() {
    QFETCH(QString, text);
    QFETCH(bool, backward);
    QFETCH(bool, matchCase);
    QFETCH(QList<int>, starts);
    EditorWindow w;
    for (int expected : starts) {
        bool found = w.commands.find(text, backward, matchCase);
        QCOMPARE(found, expected >= 0);
        if (found) {
            QCOMPARE(w.selectionStart(), expected);
            QCOMPARE(w.selection().compare(text, Qt::CaseInsensitive), 0);
        }
    }
}

void EditorCommandsTest::replaceAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    QTest::newRow("any case") << "print" << "?" << false << 3 << "? \"Hello\"\n? hello\nX = 1: ? X\n";
    QTest::newRow("match case") << "hello" << "Bye" << true << 1 << "PRINT \"Hello\"\nprint Bye\nX = 1: PRINT X\n";
    QTest::newRow("replacement holds the text") << "X" << "XX" << true << 2
                                                << "PRINT \"Hello\"\nprint hello\nXX = 1: PRINT XX\n";
    QTest::newRow("to nothing") << "PRINT " << "" << true << 2 << "\"Hello\"\nprint hello\nX = 1: X\n";
    QTest::newRow("nothing to find") << "" << "x" << false << 0 << kSource;
}

void EditorCommandsTest::replaceAll() {
    QFETCH(QString, text);
    QFETCH(QString, with);
    QFETCH(bool, matchCase);
    QFETCH(int, count);
    QFETCH(QString, result);
    EditorWindow w;
    QCOMPARE(w.commands.replaceAll(text, with, matchCase), count);
    QCOMPARE(w.editor->toPlainText(), result);
}

void EditorCommandsTest::replaceAllIsOneUndoStep() {
    EditorWindow w;
    QTest::keyClicks(w.editor, "REM ");
    QString before = w.editor->toPlainText();
    QCOMPARE(w.commands.replaceAll("print", "?", false), 3);
    w.editor->undo();
    QCOMPARE(w.editor->toPlainText(), before);
    w.editor->redo();
    QCOMPARE(w.editor->toPlainText().count('?'), 3);
}

void EditorCommandsTest::replaceReplacesTheMatchThenMovesOn() {
    EditorWindow w;
    // Nothing selected yet: the first Replace only finds.
    QVERIFY(w.commands.replace("print", "?", false));
    QCOMPARE(w.editor->toPlainText(), QString(kSource));
    QCOMPARE(w.selectionStart(), 0);
    QVERIFY(w.commands.replace("print", "?", false));
    QVERIFY(w.editor->toPlainText().startsWith("? \"Hello\"\nprint"));
    QCOMPARE(w.selectionStart(), 10);
}

void EditorCommandsTest::shortcutsDriveTheFindDialog() {
    EditorWindow w;
    QTest::keyClick(w.editor, Qt::Key_F, Qt::ControlModifier);
    FindReplaceDialog* dialog = w.commands.findDialog();
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->replaceMode());
    QVERIFY(!dialog->replaceField()->isVisible());

    QTest::keyClicks(dialog->findField(), "PRINT");
    dialog->setMatchCase(true);
    QTest::mouseClick(dialog->findNextButton(), Qt::LeftButton);
    QCOMPARE(w.selectionStart(), 0);
    // F3 from the dialog, then from the editor's window.
    QTest::keyClick(dialog->findField(), Qt::Key_F3);
    QCOMPARE(w.selectionStart(), 33);
    QApplication::setActiveWindow(&w.window);
    QTest::keyClick(w.editor, Qt::Key_F3);
    QCOMPARE(w.selectionStart(), 0);
    QTest::keyClick(w.editor, Qt::Key_F3);
    QCOMPARE(w.selectionStart(), 33);
    QTest::keyClick(w.editor, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(w.selectionStart(), 0);

    dialog->setFindText("GOTO");
    QTest::mouseClick(dialog->findNextButton(), Qt::LeftButton);
    QVERIFY(dialog->status().contains("Not found"));

    QApplication::setActiveWindow(&w.window);
    QTest::keyClick(w.editor, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(dialog->replaceMode());
    QVERIFY(dialog->replaceField()->isVisible());
    dialog->setFindText("print");
    dialog->setMatchCase(false);
    dialog->setReplaceText("?");
    QTest::mouseClick(dialog->replaceAllButton(), Qt::LeftButton);
    QCOMPARE(dialog->status(), QString("3 replaced"));
    QCOMPARE(w.editor->toPlainText().count('?'), 3);
}

void EditorCommandsTest::goToLineAsksForANumber() {
    EditorWindow w;
    QTest::keyClick(w.editor, Qt::Key_G, Qt::ControlModifier);
    QInputDialog* ask = w.commands.goToLineDialog();
    QVERIFY(ask && ask->isVisible());
    QCOMPARE(ask->intMaximum(), w.editor->lineCount());
    ask->setIntValue(3);
    ask->accept();
    QCOMPARE(w.editor->currentLine(), 3);
    QCOMPARE(w.editor->currentColumn(), 1);
}

QTEST_MAIN(EditorCommandsTest)
#include "EditorCommandsTest.moc"
