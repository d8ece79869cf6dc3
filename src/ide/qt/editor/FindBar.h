#pragma once
// FindBar: the Find / Replace bar under the editor (Ctrl+F, Ctrl+H), not a window of its own. It only collects
// what to look for and how (case, whole words, a regular expression); the commands (EditorCommands) do the
// searching when its buttons are pressed. Esc hides it and gives the editor back the focus.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// How a search matches.
struct SearchOptions {
    bool matchCase = false;
    bool wholeWords = false;
    bool regularExpression = false;
};

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    // Find only, or Find and Replace: the replace row shows only in the second.
    void SetReplaceMode(bool replace);
    bool ReplaceMode() const { return m_replaceMode; }

    QString FindText() const;
    void SetFindText(const QString& text);
    QString ReplaceText() const;
    void SetReplaceText(const QString& text);
    SearchOptions Options() const;
    void SetMatchCase(bool on);
    void SetWholeWords(bool on);
    void SetRegularExpression(bool on);
    // A note beside the fields: "Not found", "3 replaced", a bad regular expression.
    void SetStatus(const QString& text);
    QString Status() const;

    QLineEdit* FindField() const { return m_find; }
    QLineEdit* ReplaceField() const { return m_replace; }
    QPushButton* FindNextButton() const { return m_findNext; }
    QPushButton* FindPreviousButton() const { return m_findPrevious; }
    QPushButton* ReplaceButton() const { return m_replaceOne; }
    QPushButton* ReplaceAllButton() const { return m_replaceAll; }

Q_SIGNALS:
    void FindNextRequested();
    void FindPreviousRequested();
    void ReplaceRequested();
    void ReplaceAllRequested();
    // Esc or the close button: the bar is hidden.
    void Closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* MakeReplaceRow();

    QLineEdit* m_find;
    QLineEdit* m_replace;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWords;
    QCheckBox* m_regularExpression;
    QLabel* m_status;
    QPushButton* m_findNext;
    QPushButton* m_findPrevious;
    QPushButton* m_replaceOne;
    QPushButton* m_replaceAll;
    QWidget* m_replaceRow;
    bool m_replaceMode = false;
};
