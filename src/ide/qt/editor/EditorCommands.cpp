/*
 * Runs the searches and edits behind the editor's Find, Replace and Go To Line actions. A
 * triggered action or a dialog signal reaches one of the FromDialog methods, which read the search
 * text and options from the one FindReplaceDialog, call Find, Replace or ReplaceAll, and write the
 * outcome to its status line. The search methods take all their input as arguments and touch only
 * the editor, so they also work without a dialog. Both dialogs are made on first use and kept,
 * with their contents, for the next time.
 */
#include "ide/qt/editor/EditorCommands.h"

#include <QAction>
#include <QInputDialog>
#include <QTextDocument>
#include <QWidget>

#include "ide/qt/editor/CodeEditor.h"
#include "ide/qt/editor/FindReplaceDialog.h"

namespace {

QTextDocument::FindFlags Flags(bool backward, bool matchCase) {
    QTextDocument::FindFlags flags;
    if (backward) flags |= QTextDocument::FindBackward;
    if (matchCase) flags |= QTextDocument::FindCaseSensitively;
    return flags;
}

} // namespace

// MakeAction runs from the initializer list and makes each action a child of this object, which
// works because the QObject base is built before the members.
EditorCommands::EditorCommands(CodeEditor* editor, QWidget* parent)
    : QObject(parent), m_editor(editor), m_parent(parent),
      m_find(MakeAction(tr("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), tr("Find the specified text"))),
      m_replace(MakeAction(tr("R&eplace..."), QKeySequence(Qt::CTRL | Qt::Key_H),
                           tr("Replace specific text with different text"))),
      m_findNext(MakeAction(tr("Find &Next"), QKeySequence(Qt::Key_F3), tr("Find the next match"))),
      m_findPrevious(MakeAction(tr("Find &Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
                                tr("Find the previous match"))),
      m_goToLine(MakeAction(tr("&Go To Line..."), QKeySequence(Qt::CTRL | Qt::Key_G), tr("Move to a line by number"))) {
    connect(m_find, &QAction::triggered, this, [this] { ShowFindDialog(false); });
    connect(m_replace, &QAction::triggered, this, [this] { ShowFindDialog(true); });
    connect(m_findNext, &QAction::triggered, this, [this] { FindFromDialog(false); });
    connect(m_findPrevious, &QAction::triggered, this, [this] { FindFromDialog(true); });
    connect(m_goToLine, &QAction::triggered, this, &EditorCommands::AskLineNumber);
    // Without a parent the actions exist but belong to no widget yet, so their shortcuts wait
    // until a caller adds them to one.
    if (m_parent) m_parent->addActions(Actions());
}

QAction* EditorCommands::MakeAction(const QString& text, const QKeySequence& key, const QString& tip) {
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    action->setStatusTip(tip);
    return action;
}

QList<QAction*> EditorCommands::Actions() const { return {m_find, m_replace, m_findNext, m_findPrevious, m_goToLine}; }

// Searches from the caret, then once more from the far end if that gave nothing. The second pass
// covers the whole text, so a sole match that is already selected is found again and counts as
// found. With "cat dog cat" and the last "cat" selected, going forward finds nothing after
// position 11 and wraps to the one at 0.
bool EditorCommands::Find(const QString& text, bool backward, bool matchCase) {
    if (text.isEmpty()) return false;
    QTextDocument* document = m_editor->document();
    QTextDocument::FindFlags flags = Flags(backward, matchCase);
    QTextCursor found = document->find(text, m_editor->textCursor(), flags);
    if (found.isNull()) {
        // Round the end: from the start going forward, from the end going back.
        QTextCursor from(document);
        if (backward) from.movePosition(QTextCursor::End);
        found = document->find(text, from, flags);
    }
    // Nothing has touched the editor's cursor so far, so a failed search leaves the caret and the
    // selection as they were.
    if (found.isNull()) return false;
    m_editor->setTextCursor(found);
    m_editor->ensureCursorVisible();
    return true;
}

// The result tells whether a next match was selected, not whether something was replaced. With no
// match selected, the call changes no text and only moves to the first match.
bool EditorCommands::Replace(const QString& text, const QString& with, bool matchCase) {
    if (text.isEmpty()) return false;
    QTextCursor cursor = m_editor->textCursor();
    Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (cursor.hasSelection() && cursor.selectedText().compare(text, sensitivity) == 0) {
        cursor.insertText(with);
        // textCursor() gave a copy. Handing it back puts the caret after the new text without a
        // selection, and Find goes on from there.
        m_editor->setTextCursor(cursor);
    }
    return Find(text, false, matchCase);
}

// Works from the top of the text with a cursor of its own, whatever the caret or selection, and
// does not wrap. Replacing "a" with "aa" in "a b a" gives "aa b aa" and returns 2.
int EditorCommands::ReplaceAll(const QString& text, const QString& with, bool matchCase) {
    if (text.isEmpty()) return 0;
    QTextDocument* document = m_editor->document();
    QTextCursor cursor(document);
    int count = 0;
    cursor.beginEditBlock();
    // Each search starts after the text just put in, so a replacement that holds the text is not replaced again.
    for (;;) {
        QTextCursor found = document->find(text, cursor, Flags(false, matchCase));
        if (found.isNull()) break;
        // The found range is copied to `cursor`, because that is where the next search starts:
        // insertText leaves it just behind the new text. The part still to be searched shrinks
        // with every pass, so the loop ends.
        cursor.setPosition(found.selectionStart());
        cursor.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        cursor.insertText(with);
        ++count;
    }
    // Must be reached on every way out of the loop, which is why the loop breaks rather than
    // returns: it closes the block that makes all the replacements one undo step.
    cursor.endEditBlock();
    return count;
}

FindReplaceDialog* EditorCommands::FindDialog() {
    // The signals are connected only when the dialog is made; connecting them on each call would
    // run a search several times per click.
    if (!m_findDialog) {
        m_findDialog = new FindReplaceDialog(m_parent ? m_parent : m_editor);
        connect(m_findDialog, &FindReplaceDialog::FindNextRequested, this, [this] { FindFromDialog(false); });
        connect(m_findDialog, &FindReplaceDialog::FindPreviousRequested, this, [this] { FindFromDialog(true); });
        connect(m_findDialog, &FindReplaceDialog::ReplaceRequested, this, &EditorCommands::ReplaceFromDialog);
        connect(m_findDialog, &FindReplaceDialog::ReplaceAllRequested, this, &EditorCommands::ReplaceAllFromDialog);
        // F3 and Shift+F3 work in the dialog too.
        m_findDialog->addActions({m_findNext, m_findPrevious});
    }
    return m_findDialog;
}

// The selection, when it is part of one line, is what the user most likely wants to look for.
void EditorCommands::ShowFindDialog(bool replaceMode) {
    FindReplaceDialog* dialog = FindDialog();
    QString selected = m_editor->textCursor().selectedText();
    // selectedText() marks a line break with a paragraph separator, not "\n". A selection over
    // several lines, or none, leaves the previous search text in the field.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) dialog->SetFindText(selected);
    dialog->SetReplaceMode(replaceMode);
    dialog->SetStatus(QString());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->FindField()->setFocus();
    // With the whole text selected, typing replaces the suggestion and Return accepts it.
    dialog->FindField()->selectAll();
}

// Also serves F3 and Shift+F3 while the dialog is hidden: with a search text from before, it
// searches without showing the dialog. With none, it shows the dialog in its current mode so the
// user can enter one.
void EditorCommands::FindFromDialog(bool backward) {
    FindReplaceDialog* dialog = FindDialog();
    if (dialog->FindText().isEmpty()) {
        ShowFindDialog(dialog->ReplaceMode());
        return;
    }
    bool found = Find(dialog->FindText(), backward, dialog->MatchCase());
    dialog->SetStatus(found ? QString() : tr("Not found: %1").arg(dialog->FindText()));
}

void EditorCommands::ReplaceFromDialog() {
    FindReplaceDialog* dialog = FindDialog();
    bool found = Replace(dialog->FindText(), dialog->ReplaceText(), dialog->MatchCase());
    dialog->SetStatus(found ? QString() : tr("Not found: %1").arg(dialog->FindText()));
}

void EditorCommands::ReplaceAllFromDialog() {
    FindReplaceDialog* dialog = FindDialog();
    int count = ReplaceAll(dialog->FindText(), dialog->ReplaceText(), dialog->MatchCase());
    // %n takes the count and lets a translation choose the plural form.
    dialog->SetStatus(tr("%n replaced", nullptr, count));
}

// A window-modal question that does not block the caller: the answer arrives through its signal.
void EditorCommands::AskLineNumber() {
    if (!m_goToLineDialog) {
        m_goToLineDialog = new QInputDialog(m_parent ? m_parent : m_editor);
        m_goToLineDialog->setWindowTitle(tr("Go To Line"));
        m_goToLineDialog->setInputMode(QInputDialog::IntInput);
        // The answer goes straight to the editor, and cancelling emits no such signal, so the
        // caret then stays put.
        connect(m_goToLineDialog, &QInputDialog::intValueSelected, m_editor, &CodeEditor::GoToLine);
    }
    m_goToLineDialog->setIntRange(1, m_editor->LineCount());
    m_goToLineDialog->setIntValue(m_editor->CurrentLine());
    m_goToLineDialog->setLabelText(tr("Line number (1 - %1):").arg(m_editor->LineCount()));
    m_goToLineDialog->open();
}
