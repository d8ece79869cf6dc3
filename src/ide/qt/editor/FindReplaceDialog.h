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
    void setReplaceMode(bool replace);
    bool replaceMode() const { return m_replaceMode; }

    QString findText() const;
    void setFindText(const QString& text);
    QString replaceText() const;
    void setReplaceText(const QString& text);
    bool matchCase() const;
    void setMatchCase(bool on);
    // A line under the fields: "Not found", "3 replaced".
    void setStatus(const QString& text);
    QString status() const;

    QLineEdit* findField() const { return m_find; }
    QLineEdit* replaceField() const { return m_replace; }
    QPushButton* findNextButton() const { return m_findNext; }
    QPushButton* findPreviousButton() const { return m_findPrevious; }
    QPushButton* replaceButton() const { return m_replaceOne; }
    QPushButton* replaceAllButton() const { return m_replaceAll; }

Q_SIGNALS:
    void findNextRequested();
    void findPreviousRequested();
    void replaceRequested();
    void replaceAllRequested();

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
