/*
 * Builds the Find / Replace window and passes its button presses on as signals, without knowing
 * who searches. The owner answers a signal by reading FindText, ReplaceText and MatchCase, and
 * reports back through SetStatus. One set of widgets serves both modes: SetReplaceMode only shows
 * or hides the replace part, so the texts survive a change of mode.
 */
#include "ide/qt/editor/FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindReplaceDialog::FindReplaceDialog(QWidget* parent)
    : QDialog(parent), m_find(new QLineEdit(this)), m_replace(new QLineEdit(this)),
      m_replaceLabel(new QLabel(tr("Re&place with:"), this)), m_matchCase(new QCheckBox(tr("Match &case"), this)),
      m_status(new QLabel(this)), m_findNext(new QPushButton(tr("Find &Next"), this)),
      m_findPrevious(new QPushButton(tr("Find Pre&vious"), this)), m_replaceOne(new QPushButton(tr("&Replace"), this)),
      m_replaceAll(new QPushButton(tr("Replace &All"), this)) {
    auto* findLabel = new QLabel(tr("Fi&nd what:"), this);
    // The buddy makes the label's Alt shortcut move the focus to the field.
    findLabel->setBuddy(m_find);
    m_replaceLabel->setBuddy(m_replace);
    auto* close = new QPushButton(tr("Close"), this);

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_find, 0, 1);
    fields->addWidget(m_replaceLabel, 1, 0);
    fields->addWidget(m_replace, 1, 1);
    fields->addWidget(m_matchCase, 2, 1);
    // Spans both columns, so a long message has the full width of the fields.
    fields->addWidget(m_status, 3, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_findNext, m_findPrevious, m_replaceOne, m_replaceAll, close}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so a focused Replace
        // All would take over as the default button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    m_findNext->setDefault(true);

    auto* layout = new QHBoxLayout(this);
    // The stretch factor gives extra width to the fields, while the buttons keep theirs.
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // Signal to signal: the dialog adds nothing to a click, so the receiver must fetch the texts
    // itself.
    connect(m_findNext, &QPushButton::clicked, this, &FindReplaceDialog::FindNextRequested);
    connect(m_findPrevious, &QPushButton::clicked, this, &FindReplaceDialog::FindPreviousRequested);
    connect(m_replaceOne, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceRequested);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceAllRequested);
    // Hiding keeps the object and its contents, so F3 can go on with the same search text.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    // Return in either field finds the next match.
    connect(m_find, &QLineEdit::returnPressed, this, &FindReplaceDialog::FindNextRequested);
    connect(m_replace, &QLineEdit::returnPressed, this, &FindReplaceDialog::FindNextRequested);
    // textEdited reports the user's typing only, not setText(), so a caller of SetFindText has to
    // clear an old status itself, as ShowFindDialog does.
    connect(m_find, &QLineEdit::textEdited, this, [this] { SetStatus(QString()); });

    setModal(false);
    // Comes last because it needs the replace widgets; it also gives the window its first title.
    SetReplaceMode(false);
}

// The label is hidden along with its field and buttons, and the layouts give hidden widgets no
// room. The mode is stored so that FindFromDialog can reopen the window in the same one.
void FindReplaceDialog::SetReplaceMode(bool replace) {
    m_replaceMode = replace;
    m_replaceLabel->setVisible(replace);
    m_replace->setVisible(replace);
    m_replaceOne->setVisible(replace);
    m_replaceAll->setVisible(replace);
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
}

QString FindReplaceDialog::FindText() const { return m_find->text(); }
void FindReplaceDialog::SetFindText(const QString& text) { m_find->setText(text); }
QString FindReplaceDialog::ReplaceText() const { return m_replace->text(); }
void FindReplaceDialog::SetReplaceText(const QString& text) { m_replace->setText(text); }
bool FindReplaceDialog::MatchCase() const { return m_matchCase->isChecked(); }
void FindReplaceDialog::SetMatchCase(bool on) { m_matchCase->setChecked(on); }
void FindReplaceDialog::SetStatus(const QString& text) { m_status->setText(text); }
QString FindReplaceDialog::Status() const { return m_status->text(); }
