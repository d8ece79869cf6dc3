#pragma once
// EditorCommands: Find (Ctrl+F), Replace (Ctrl+H), Find Next (F3), Find Previous (Shift+F3) and Go To Line
// (Ctrl+G) for one CodeEditor. It owns the actions, so the main window can put them in its Edit menu; they are
// also added to the parent widget, so their shortcuts work before that.
//
// Searching starts at the caret (after the selection going forward, before it going back) and wraps around the
// text's end. Replace All is one undo step.
#include <QList>
#include <QObject>

class CodeEditor;
class FindReplaceDialog;
class QAction;
class QInputDialog;
class QWidget;

class EditorCommands : public QObject {
    Q_OBJECT
public:
    EditorCommands(CodeEditor* editor, QWidget* parent);

    QAction* FindAction() const { return m_find; }
    QAction* ReplaceAction() const { return m_replace; }
    QAction* FindNextAction() const { return m_findNext; }
    QAction* FindPreviousAction() const { return m_findPrevious; }
    QAction* GoToLineAction() const { return m_goToLine; }
    // The five in menu order.
    QList<QAction*> Actions() const;

    // The searches behind the actions. Each selects the match it finds and returns whether there was one.
    bool Find(const QString& text, bool backward, bool matchCase);
    // Replaces the selection when it is a match, then selects the next match.
    bool Replace(const QString& text, const QString& with, bool matchCase);
    // Every match, as one undo step; the number replaced.
    int ReplaceAll(const QString& text, const QString& with, bool matchCase);

    // The dialogs, made on first use (tests answer them).
    FindReplaceDialog* FindDialog();
    QInputDialog* GoToLineDialog() const { return m_goToLineDialog; }

private:
    QAction* MakeAction(const QString& text, const QKeySequence& key, const QString& tip);
    void ShowFindDialog(bool replaceMode);
    void FindFromDialog(bool backward);
    void ReplaceFromDialog();
    void ReplaceAllFromDialog();
    void AskLineNumber();

    CodeEditor* m_editor;
    QWidget* m_parent;
    FindReplaceDialog* m_findDialog = nullptr;
    QInputDialog* m_goToLineDialog = nullptr;
    QAction* m_find;
    QAction* m_replace;
    QAction* m_findNext;
    QAction* m_findPrevious;
    QAction* m_goToLine;
};
