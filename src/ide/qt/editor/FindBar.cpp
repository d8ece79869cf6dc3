/*
 * Builds the find bar and reports what the user asks of it through signals, without searching
 * anything itself. The buttons and the Return key are wired to the request signals, and whoever
 * receives them reads the texts and Options() back and answers with SetStatus(). The replace
 * widgets sit in a row of their own, so that one call switches between Find and Replace. The bar
 * starts hidden and in Find mode.
 */
#include "ide/qt/editor/FindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPushButton* Button(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // In a dialog, an auto-default button could be pressed by Return, which here belongs to the
    // two text fields.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The fields, boxes and buttons are created as children of the bar, so Qt deletes them with it.
// They must all exist before the rows are laid out in the body.
FindBar::FindBar(QWidget* parent)
    : QWidget(parent), m_find(new QLineEdit(this)), m_replace(new QLineEdit(this)),
      m_matchCase(new QCheckBox(tr("Match &case"), this)), m_wholeWords(new QCheckBox(tr("&Whole words"), this)),
      m_regularExpression(new QCheckBox(tr("Regular e&xpression"), this)), m_status(new QLabel(this)),
      m_findNext(Button(tr("Find &Next"), this)), m_findPrevious(Button(tr("Find Pre&vious"), this)),
      m_replaceOne(Button(tr("&Replace"), this)), m_replaceAll(Button(tr("Replace &All"), this)) {
    setObjectName("FindBar");
    m_find->setPlaceholderText(tr("Find"));
    m_replace->setPlaceholderText(tr("Replace with"));
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("\u2715"));
    close->setToolTip(tr("Close (Esc)"));
    close->setAutoRaise(true);

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(m_find, 1);
    // The casts give the list a single element type, which a braced list in a range-for needs.
    for (QWidget* widget : {static_cast<QWidget*>(m_findPrevious), static_cast<QWidget*>(m_findNext),
                            static_cast<QWidget*>(m_matchCase), static_cast<QWidget*>(m_wholeWords),
                            static_cast<QWidget*>(m_regularExpression), static_cast<QWidget*>(m_status)})
        findRow->addWidget(widget);
    findRow->addWidget(close);
    m_replaceRow = MakeReplaceRow();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(findRow);
    layout->addWidget(m_replaceRow);

    connect(m_findNext, &QPushButton::clicked, this, &FindBar::FindNextRequested);
    connect(m_findPrevious, &QPushButton::clicked, this, &FindBar::FindPreviousRequested);
    connect(m_replaceOne, &QPushButton::clicked, this, &FindBar::ReplaceRequested);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindBar::ReplaceAllRequested);
    connect(close, &QToolButton::clicked, this, [this] {
        // Hidden before the signal goes out, as with Esc, so a listener can move the focus with
        // the bar already gone.
        hide();
        Q_EMIT Closed();
    });
    // Return in either field finds the next match.
    connect(m_find, &QLineEdit::returnPressed, this, &FindBar::FindNextRequested);
    connect(m_replace, &QLineEdit::returnPressed, this, &FindBar::FindNextRequested);
    // textEdited comes from the user's typing and not from setText(), so a note goes away once the
    // search text is edited but survives SetFindText().
    connect(m_find, &QLineEdit::textEdited, this, [this] { SetStatus(QString()); });
    // Needs m_replaceRow, so it comes after MakeReplaceRow().
    SetReplaceMode(false);
    // An explicit hide() keeps the bar from appearing along with its parent; it waits for a
    // show().
    hide();
}

// Moves the replace field and its two buttons from the bar into a widget of their own, so that
// hiding this row hides all three. They must have been created before the call.
QWidget* FindBar::MakeReplaceRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_replace->setParent(row);
    m_replaceOne->setParent(row);
    m_replaceAll->setParent(row);
    layout->addWidget(m_replace, 1);
    layout->addWidget(m_replaceOne);
    layout->addWidget(m_replaceAll);
    layout->addStretch(0);
    return row;
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        Q_EMIT Closed();
        // Returning without the base class keeps Esc from travelling on to the parent widget; the
        // base class ignores other keys, which lets them do so.
        return;
    }
    QWidget::keyPressEvent(event);
}

void FindBar::SetReplaceMode(bool replace) {
    m_replaceMode = replace;
    // While the bar is hidden this just records the choice, which takes effect when the bar is
    // shown. The replacement text is kept in either mode.
    m_replaceRow->setVisible(replace);
}

QString FindBar::FindText() const { return m_find->text(); }
void FindBar::SetFindText(const QString& text) { m_find->setText(text); }
QString FindBar::ReplaceText() const { return m_replace->text(); }
void FindBar::SetReplaceText(const QString& text) { m_replace->setText(text); }
SearchOptions FindBar::Options() const {
    // The order must follow the fields of SearchOptions: all three are bool, so a swap would
    // compile without complaint.
    return {m_matchCase->isChecked(), m_wholeWords->isChecked(), m_regularExpression->isChecked()};
}
// Changing an option from code or by hand starts no search; the next request reads it through
// Options().
void FindBar::SetMatchCase(bool on) { m_matchCase->setChecked(on); }
void FindBar::SetWholeWords(bool on) { m_wholeWords->setChecked(on); }
void FindBar::SetRegularExpression(bool on) { m_regularExpression->setChecked(on); }
void FindBar::SetStatus(const QString& text) { m_status->setText(text); }
QString FindBar::Status() const { return m_status->text(); }
