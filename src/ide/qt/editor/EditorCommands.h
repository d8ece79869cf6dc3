#pragma once
// EditorCommands: Find (Ctrl+F), Replace (Ctrl+H), Find Next (F3), Find Previous (Shift+F3) and Go To Line
// (Ctrl+G) for one CodeEditor. It owns the actions, so the main window can put them in its Edit menu; they are
// also added to the parent widget, so their shortcuts work before that.
//
// Searching starts at the caret (after the selection going forward, before it going back) and wraps around the
// text's end; it can match case, whole words only, or a regular expression (whose replacement may name its groups
// as \1). Replace All is one undo step. The find bar (FindBar) sits under the editor where the window puts it.
#include <QList>
#include <QObject>
#include <QTextCursor>

#include "ide/qt/editor/FindBar.h"

class CodeEditor;
class QAction;
class QBoxLayout;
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

    // The searches behind the actions. Each selects the match it finds and returns whether there was one (an
    // invalid regular expression finds nothing).
    bool Find(const QString& text, bool backward, SearchOptions options);
    bool Find(const QString& text, bool backward, bool matchCase) { return Find(text, backward, SearchOptions{matchCase}); }
    // Replaces the selection when it is a match, then selects the next match.
    bool Replace(const QString& text, const QString& with, SearchOptions options);
    bool Replace(const QString& text, const QString& with, bool matchCase) {
        return Replace(text, with, SearchOptions{matchCase});
    }
    // Every match, as one undo step; the number replaced.
    int ReplaceAll(const QString& text, const QString& with, SearchOptions options);
    int ReplaceAll(const QString& text, const QString& with, bool matchCase) {
        return ReplaceAll(text, with, SearchOptions{matchCase});
    }

    // The find bar goes at the end of `layout` (under the editor); without one it is a child of the parent widget.
    void SetBarHost(QBoxLayout* layout);
    // The find bar, made on first use, and the Go To Line question (tests answer them).
    FindBar* Bar();
    QInputDialog* GoToLineDialog() const { return m_goToLineDialog; }

private:
    QAction* MakeAction(const QString& text, const QKeySequence& key, const QString& tip);
    void ShowBar(bool replaceMode);
    void FindFromBar(bool backward);
    void ReplaceFromBar();
    void ReplaceAllFromBar();
    QTextCursor Search(const QString& text, const QTextCursor& from, bool backward, SearchOptions options) const;
    QString NotFoundText(const QString& text, SearchOptions options) const;
    void AskLineNumber();

    CodeEditor* m_editor;
    QWidget* m_parent;
    FindBar* m_bar = nullptr;
    QBoxLayout* m_barHost = nullptr;
    QInputDialog* m_goToLineDialog = nullptr;
    QAction* m_find;
    QAction* m_replace;
    QAction* m_findNext;
    QAction* m_findPrevious;
    QAction* m_goToLine;
};
