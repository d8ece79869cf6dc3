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

EditorCommands::EditorCommands(CodeEditor* editor, QWidget* parent)
    : QObject(parent), m_editor(editor), m_parent(parent),
      m_find(makeAction(tr("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), tr("Find the specified text"))),
      m_replace(makeAction(tr("R&eplace..."), QKeySequence(Qt::CTRL | Qt::Key_H),
                           tr("Replace specific text with different text"))),
      m_findNext(makeAction(tr("Find &Next"), QKeySequence(Qt::Key_F3), tr("Find the next match"))),
      m_findPrevious(makeAction(tr("Find &Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
                                tr("Find the previous match"))),
      m_goToLine(makeAction(tr("&Go To Line..."), QKeySequence(Qt::CTRL | Qt::Key_G), tr("Move to a line by number"))) {
    connect(m_find, &QAction::triggered, this, [this] { showFindDialog(false); });
    connect(m_replace, &QAction::triggered, this, [this] { showFindDialog(true); });
    connect(m_findNext, &QAction::triggered, this, [this] { findFromDialog(false); });
    connect(m_findPrevious, &QAction::triggered, this, [this] { findFromDialog(true); });
    connect(m_goToLine, &QAction::triggered, this, &EditorCommands::askLineNumber);
    if (m_parent) m_parent->addActions(actions());
}

QAction* EditorCommands::makeAction(const QString& text, const QKeySequence& key, const QString& tip) {
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    action->setStatusTip(tip);
    return action;
}

QList<QAction*> EditorCommands::actions() const { return {m_find, m_replace, m_findNext, m_findPrevious, m_goToLine}; }

bool EditorCommands::find(const QString& text, bool backward, bool matchCase) {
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
    if (found.isNull()) return false;
    m_editor->setTextCursor(found);
    m_editor->ensureCursorVisible();
    return true;
}

bool EditorCommands::replace(const QString& text, const QString& with, bool matchCase) {
    if (text.isEmpty()) return false;
    QTextCursor cursor = m_editor->textCursor();
    Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (cursor.hasSelection() && cursor.selectedText().compare(text, sensitivity) == 0) {
        cursor.insertText(with);
        m_editor->setTextCursor(cursor);
    }
    return find(text, false, matchCase);
}

int EditorCommands::replaceAll(const QString& text, const QString& with, bool matchCase) {
    if (text.isEmpty()) return 0;
    QTextDocument* document = m_editor->document();
    QTextCursor cursor(document);
    int count = 0;
    cursor.beginEditBlock();
    // Each search starts after the text just put in, so a replacement that holds the text is not replaced again.
    for (;;) {
        QTextCursor found = document->find(text, cursor, Flags(false, matchCase));
        if (found.isNull()) break;
        cursor.setPosition(found.selectionStart());
        cursor.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        cursor.insertText(with);
        ++count;
    }
    cursor.endEditBlock();
    return count;
}

FindReplaceDialog* EditorCommands::findDialog() {
    if (!m_findDialog) {
        m_findDialog = new FindReplaceDialog(m_parent ? m_parent : m_editor);
        connect(m_findDialog, &FindReplaceDialog::findNextRequested, this, [this] { findFromDialog(false); });
        connect(m_findDialog, &FindReplaceDialog::findPreviousRequested, this, [this] { findFromDialog(true); });
        connect(m_findDialog, &FindReplaceDialog::replaceRequested, this, &EditorCommands::replaceFromDialog);
        connect(m_findDialog, &FindReplaceDialog::replaceAllRequested, this, &EditorCommands::replaceAllFromDialog);
        // F3 and Shift+F3 work in the dialog too.
        m_findDialog->addActions({m_findNext, m_findPrevious});
    }
    return m_findDialog;
}

// The selection, when it is part of one line, is what the user most likely wants to look for.
void EditorCommands::showFindDialog(bool replaceMode) {
    FindReplaceDialog* dialog = findDialog();
    QString selected = m_editor->textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) dialog->setFindText(selected);
    dialog->setReplaceMode(replaceMode);
    dialog->setStatus(QString());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->findField()->setFocus();
    dialog->findField()->selectAll();
}

void EditorCommands::findFromDialog(bool backward) {
    FindReplaceDialog* dialog = findDialog();
    if (dialog->findText().isEmpty()) {
        showFindDialog(dialog->replaceMode());
        return;
    }
    bool found = find(dialog->findText(), backward, dialog->matchCase());
    dialog->setStatus(found ? QString() : tr("Not found: %1").arg(dialog->findText()));
}

void EditorCommands::replaceFromDialog() {
    FindReplaceDialog* dialog = findDialog();
    bool found = replace(dialog->findText(), dialog->replaceText(), dialog->matchCase());
    dialog->setStatus(found ? QString() : tr("Not found: %1").arg(dialog->findText()));
}

void EditorCommands::replaceAllFromDialog() {
    FindReplaceDialog* dialog = findDialog();
    int count = replaceAll(dialog->findText(), dialog->replaceText(), dialog->matchCase());
    dialog->setStatus(tr("%n replaced", nullptr, count));
}

// A window-modal question that does not block the caller: the answer arrives through its signal.
void EditorCommands::askLineNumber() {
    if (!m_goToLineDialog) {
        m_goToLineDialog = new QInputDialog(m_parent ? m_parent : m_editor);
        m_goToLineDialog->setWindowTitle(tr("Go To Line"));
        m_goToLineDialog->setInputMode(QInputDialog::IntInput);
        connect(m_goToLineDialog, &QInputDialog::intValueSelected, m_editor, &CodeEditor::goToLine);
    }
    m_goToLineDialog->setIntRange(1, m_editor->lineCount());
    m_goToLineDialog->setIntValue(m_editor->currentLine());
    m_goToLineDialog->setLabelText(tr("Line number (1 - %1):").arg(m_editor->lineCount()));
    m_goToLineDialog->open();
}
