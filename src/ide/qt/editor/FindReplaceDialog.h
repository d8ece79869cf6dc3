#pragma once
// FindReplaceDialog: the small, non-modal Find / Replace window. It only collects what to look for; the
// commands (EditorCommands) do the searching when its buttons are pressed.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindReplaceDialog(QWidget* parent = nullptr);

    // Find only, or Find and Replace: the replace field and its buttons show only in the second.
    void SetReplaceMode(bool replace);
    bool ReplaceMode() const { return m_replaceMode; }

    QString FindText() const;
    void SetFindText(const QString& text);
    QString ReplaceText() const;
    void SetReplaceText(const QString& text);
    bool MatchCase() const;
    void SetMatchCase(bool on);
    // A line under the fields: "Not found", "3 replaced".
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

private:
    QLineEdit* m_find;
    QLineEdit* m_replace;
    QLabel* m_replaceLabel;
    QCheckBox* m_matchCase;
    QLabel* m_status;
    QPushButton* m_findNext;
    QPushButton* m_findPrevious;
    QPushButton* m_replaceOne;
    QPushButton* m_replaceAll;
    bool m_replaceMode = false;
};
