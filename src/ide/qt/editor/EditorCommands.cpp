/*
 * Turns the Find, Replace and Go To Line actions into searches and edits on one editor. An action
 * or a bar button reads the text and options from the find bar, runs Find(), Replace() or
 * ReplaceAll(), and writes the outcome back as the bar's status. All three go through Search(),
 * which makes a single pass from a given cursor; wrapping round the text's end is added by Find().
 * The bar and the line number dialog are made on first use and then kept, so the last search text
 * and options stay in force while the bar is hidden.
 */
#include "ide/qt/editor/EditorCommands.h"

#include <QAction>
#include <QBoxLayout>
#include <QRegularExpression>
#include <QInputDialog>
#include <QTextDocument>
#include <QWidget>

#include "ide/qt/editor/CodeEditor.h"
#include "ide/qt/editor/FindBar.h"

namespace {

// Used for plain text searches; a regular expression gets its whole-word rule from Pattern()
// instead.
QTextDocument::FindFlags Flags(bool backward, SearchOptions options) {
    QTextDocument::FindFlags flags;
    if (backward) flags |= QTextDocument::FindBackward;
    if (options.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options.wholeWords) flags |= QTextDocument::FindWholeWords;
    return flags;
}

// The pattern of a regular-expression search; whole words put it between word boundaries.
QRegularExpression Pattern(const QString& text, SearchOptions options) {
    // The group keeps both boundaries around the whole pattern: cat|dog becomes \b(?:cat|dog)\b,
    // where without it each \b would bind to one alternative.
    const QString pattern = options.wholeWords ? QStringLiteral("\\b(?:%1)\\b").arg(text) : text;
    return QRegularExpression(pattern, options.matchCase ? QRegularExpression::NoPatternOption
                                                         : QRegularExpression::CaseInsensitiveOption);
}

// The text a match is replaced with: for a regular expression its groups (\1) filled in.
QString Replacement(const QString& matched, const QString& with, const QString& text, SearchOptions options) {
    if (!options.regularExpression) return with;
    QString replaced = matched;
    // The matched text is matched once more on its own, from end to end, so that replace() can
    // fill in the groups. The added group does not capture, so \1 is still the user's first group:
    // (\w+)=(\d+) with \2=\1 turns x=5 into 5=x.
    const QRegularExpression whole(QStringLiteral("^(?:%1)$").arg(Pattern(text, options).pattern()),
                                   Pattern(text, options).patternOptions());
    return replaced.replace(whole, with);
}

// True when the selection is exactly one match of the search.
bool IsMatch(const QString& selected, const QString& text, SearchOptions options) {
    if (selected.isEmpty()) return false;
    if (!options.regularExpression)
        return selected.compare(text, options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
    // Anchored at both ends, so a selection that merely contains a match does not count.
    const QRegularExpression whole(QStringLiteral("^(?:%1)$").arg(Pattern(text, options).pattern()),
                                   Pattern(text, options).patternOptions());
    return whole.match(selected).hasMatch();
}

} // namespace

// The actions are made in the initialiser list with this object as their QObject parent, which
// works because the base class is built first. The parent widget may be null; the bar and the
// dialog then take the editor as their parent.
EditorCommands::EditorCommands(CodeEditor* editor, QWidget* parent)
    : QObject(parent), m_editor(editor), m_parent(parent),
      m_find(MakeAction(tr("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), tr("Find the specified text"))),
      m_replace(MakeAction(tr("R&eplace..."), QKeySequence(Qt::CTRL | Qt::Key_H),
                           tr("Replace specific text with different text"))),
      m_findNext(MakeAction(tr("Find &Next"), QKeySequence(Qt::Key_F3), tr("Find the next match"))),
      m_findPrevious(MakeAction(tr("Find &Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
                                tr("Find the previous match"))),
      m_goToLine(MakeAction(tr("&Go To Line..."), QKeySequence(Qt::CTRL | Qt::Key_G), tr("Move to a line by number"))) {
    connect(m_find, &QAction::triggered, this, [this] { ShowBar(false); });
    connect(m_replace, &QAction::triggered, this, [this] { ShowBar(true); });
    connect(m_findNext, &QAction::triggered, this, [this] { FindFromBar(false); });
    connect(m_findPrevious, &QAction::triggered, this, [this] { FindFromBar(true); });
    connect(m_goToLine, &QAction::triggered, this, &EditorCommands::AskLineNumber);
    if (m_parent) m_parent->addActions(Actions());
}

QAction* EditorCommands::MakeAction(const QString& text, const QKeySequence& key, const QString& tip) {
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    action->setStatusTip(tip);
    return action;
}

QList<QAction*> EditorCommands::Actions() const { return {m_find, m_replace, m_findNext, m_findPrevious, m_goToLine}; }

// One pass from `from` towards one end, without wrapping. A null cursor means no match, and also
// an invalid pattern, so callers need no error path; NotFoundText() works out the reason
// afterwards.
QTextCursor EditorCommands::Search(const QString& text, const QTextCursor& from, bool backward,
                                   SearchOptions options) const {
    QTextDocument* document = m_editor->document();
    if (!options.regularExpression) return document->find(text, from, Flags(backward, options));
    const QRegularExpression pattern = Pattern(text, options);
    if (!pattern.isValid()) return QTextCursor();
    QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = document->find(pattern, from, flags);
    // A match of nothing (^, a*) is no match to select.
    return !found.isNull() && found.hasSelection() ? found : QTextCursor();
}

bool EditorCommands::Find(const QString& text, bool backward, SearchOptions options) {
    if (text.isEmpty()) return false;
    // Starting from the editor's cursor with its selection makes repeated calls step on from the
    // match selected last.
    QTextCursor found = Search(text, m_editor->textCursor(), backward, options);
    if (found.isNull()) {
        // Round the end: from the start going forward, from the end going back.
        QTextCursor from(m_editor->document());
        if (backward) from.movePosition(QTextCursor::End);
        // In "cat dog cat" with the last cat selected, the first pass forward finds nothing and
        // this one finds the cat at 0. A sole match that is already selected is found again this
        // way, so the result is still true.
        found = Search(text, from, backward, options);
    }
    // On failure the caret and the selection stay as they were.
    if (found.isNull()) return false;
    m_editor->setTextCursor(found);
    m_editor->ensureCursorVisible();
    return true;
}

// With no match selected this just finds one, so the first press shows what the second will
// replace. The result tells whether a next match was found, not whether anything was replaced.
bool EditorCommands::Replace(const QString& text, const QString& with, SearchOptions options) {
    if (text.isEmpty()) return false;
    QTextCursor cursor = m_editor->textCursor();
    if (IsMatch(cursor.selectedText(), text, options)) {
        cursor.insertText(Replacement(cursor.selectedText(), with, text, options));
        // insertText() leaves the cursor behind the new text; handing it to the editor makes
        // Find() go on from there.
        m_editor->setTextCursor(cursor);
    }
    return Find(text, false, options);
}

int EditorCommands::ReplaceAll(const QString& text, const QString& with, SearchOptions options) {
    if (text.isEmpty()) return 0;
    QTextCursor cursor(m_editor->document());
    int count = 0;
    // Groups all the edits into one undo step. The break is the loop's sole exit, so
    // endEditBlock() is always reached.
    cursor.beginEditBlock();
    // Each search starts after the text just put in, so a replacement that holds the text is not replaced again.
    for (;;) {
        QTextCursor found = Search(text, cursor, false, options);
        if (found.isNull()) break;
        const QString replacement = Replacement(found.selectedText(), with, text, options);
        cursor.setPosition(found.selectionStart());
        cursor.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        // Leaves the cursor behind the inserted text, where the next search begins. Replacing a
        // with aa in "aba" gives "aaba" with the cursor at 2, then "aabaa" with it at 5, and ends
        // with a count of 2.
        cursor.insertText(replacement);
        ++count;
    }
    cursor.endEditBlock();
    return count;
}

// May be called before or after the bar is made: an existing bar is moved into the layout here, a
// later one is added by Bar().
void EditorCommands::SetBarHost(QBoxLayout* layout) {
    m_barHost = layout;
    if (m_bar) layout->addWidget(m_bar);
}

FindBar* EditorCommands::Bar() {
    if (!m_bar) {
        m_bar = new FindBar(m_parent ? m_parent : m_editor);
        if (m_barHost) m_barHost->addWidget(m_bar);
        connect(m_bar, &FindBar::FindNextRequested, this, [this] { FindFromBar(false); });
        connect(m_bar, &FindBar::FindPreviousRequested, this, [this] { FindFromBar(true); });
        connect(m_bar, &FindBar::ReplaceRequested, this, &EditorCommands::ReplaceFromBar);
        connect(m_bar, &FindBar::ReplaceAllRequested, this, &EditorCommands::ReplaceAllFromBar);
        connect(m_bar, &FindBar::Closed, m_editor, [this] { m_editor->setFocus(Qt::OtherFocusReason); });
        // F3 and Shift+F3 work in the bar too.
        m_bar->addActions({m_findNext, m_findPrevious});
    }
    return m_bar;
}

// The selection, when it is part of one line, is what the user most likely wants to look for.
void EditorCommands::ShowBar(bool replaceMode) {
    FindBar* bar = Bar();
    QString selected = m_editor->textCursor().selectedText();
    // selectedText() marks a line break with U+2029, not with \n. A selection over several lines
    // leaves the previous search text in place.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) bar->SetFindText(selected);
    bar->SetReplaceMode(replaceMode);
    // Setting the find text from code does not clear the old note, as typing does, so it is
    // cleared here.
    bar->SetStatus(QString());
    bar->show();
    bar->FindField()->setFocus();
    bar->FindField()->selectAll();
}

// What the bar's search found, or why it found nothing.
void EditorCommands::FindFromBar(bool backward) {
    FindBar* bar = Bar();
    // Find Next with nothing to look for opens the bar in its present mode instead of reporting a
    // failure.
    if (bar->FindText().isEmpty()) {
        ShowBar(bar->ReplaceMode());
        return;
    }
    bool found = Find(bar->FindText(), backward, bar->Options());
    bar->SetStatus(found ? QString() : NotFoundText(bar->FindText(), bar->Options()));
}

void EditorCommands::ReplaceFromBar() {
    FindBar* bar = Bar();
    bool found = Replace(bar->FindText(), bar->ReplaceText(), bar->Options());
    bar->SetStatus(found ? QString() : NotFoundText(bar->FindText(), bar->Options()));
}

void EditorCommands::ReplaceAllFromBar() {
    FindBar* bar = Bar();
    int count = ReplaceAll(bar->FindText(), bar->ReplaceText(), bar->Options());
    // An empty search text is not reported as not found; it shows a count of 0.
    bar->SetStatus(count == 0 && !bar->FindText().isEmpty() ? NotFoundText(bar->FindText(), bar->Options())
                                                            : tr("%n replaced", nullptr, count));
}

QString EditorCommands::NotFoundText(const QString& text, SearchOptions options) const {
    // The pattern is built again because the searches report an invalid one just as they report no
    // match. A lone ( ends up here.
    if (options.regularExpression && !Pattern(text, options).isValid())
        return tr("Not a regular expression: %1").arg(Pattern(text, options).errorString());
    return tr("Not found: %1").arg(text);
}

// A window-modal question that does not block the caller: the answer arrives through its signal.
void EditorCommands::AskLineNumber() {
    if (!m_goToLineDialog) {
        m_goToLineDialog = new QInputDialog(m_parent ? m_parent : m_editor);
        m_goToLineDialog->setWindowTitle(tr("Go To Line"));
        m_goToLineDialog->setInputMode(QInputDialog::IntInput);
        connect(m_goToLineDialog, &QInputDialog::intValueSelected, m_editor, &CodeEditor::GoToLine);
    }
    m_goToLineDialog->setIntRange(1, m_editor->LineCount());
    m_goToLineDialog->setIntValue(m_editor->CurrentLine());
    m_goToLineDialog->setLabelText(tr("Line number (1 - %1):").arg(m_editor->LineCount()));
    m_goToLineDialog->open();
}
