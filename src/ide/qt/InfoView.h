#pragma once
// CInfoView: the message list across the bottom of the window. One column, whole rows selected, a rule between
// rows; every added line becomes the first row, so the newest message stands on top. It is the message sink the
// build pipeline writes to. After a build the window adds a row for each finding (its place and message; a click
// shows the line) and a count of them. Ctrl+C and the context menu copy the selected rows.
#include <QListWidget>

#include "ide/BuildHost.h"
#include "ide/Diagnostic.h"

#include <vector>

class CInfoView : public QListWidget, public CMessageSink {
    Q_OBJECT
public:
    explicit CInfoView(QWidget* parent = nullptr);

    // A run's output is bounded: the newest kMaxRunRows lines, and below them a row that counts the rest.
    static constexpr int kMaxRunRows = 1000;

    void ClearMessages() override;
    void AddMessage(const std::string& line) override;
    // A batch of a run's lines, oldest first, each becoming the top row in turn; `dropped` lines before them were
    // never delivered. Beyond kMaxRunRows the oldest rows go and "… N lines not shown" counts them.
    void AddRunLines(const QStringList& lines, qint64 dropped);
    // A row per finding and the count, "N errors, M warnings", on top; `shownFile` names the source in the rows.
    void AddFindings(const std::vector<Diagnostic>& findings, const std::string& sourcePath);
    // One row on top that the window adds (a run-time error): a click shows `line` of `file` (empty: the source).
    void AddFindingRow(const QString& text, const QString& file, int line);
    // The selected rows' text, one a line, top to bottom.
    QString SelectedText() const;
    void CopySelection() const;
    void CopyAll() const;

    // The rows from the top (newest first), for tests and the headless checks.
    QStringList Lines() const;
    // The same without the rows the window adds after a build (findings and their count): the system's own lines.
    QStringList SystemLines() const;

Q_SIGNALS:
    // A finding row was clicked: its file (empty for the source) and 1-based line.
    void FindingChosen(const QString& file, int line);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowHiddenCount();
    void ChooseRow(QListWidgetItem* item);

    qint64 m_hidden = 0;
    QListWidgetItem* m_hiddenRow = nullptr;
};
