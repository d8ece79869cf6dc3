#pragma once
// CLiveAnalysis: the analysis (src/analysis, no toolkit) of the editor's text while the user types. After a pause
// in typing it runs on a worker thread, on a copy of the text; its result is taken only when the text has not
// changed since (else the next pause starts another). Typing never waits for it. A command that needs the names
// of the text as it is now (F12, F2, Ctrl+Space, the tooltip) asks Current(), which analyses at once on the
// window's thread when the last result is older than the text; what is offered while typing uses Latest().
#include <cstdint>
#include <functional>
#include <string>

#include <QFutureWatcher>
#include <QObject>

#include "analysis/DocumentAnalysis.h"
#include "ide/KitFolders.h"

class CKestrelView;
class QTimer;

class CLiveAnalysis : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 600;
    // Texts larger than this are left to Compile: their analysis would take longer than a pause in typing.
    static constexpr qsizetype kMaxChars = 2 * 1024 * 1024;

    // `documentPath` names the file the analysis places the text in (it need not exist).
    CLiveAnalysis(CKestrelView& editor, std::function<std::string()> documentPath, KitFolders folders,
                  QObject* parent);
    ~CLiveAnalysis() override;

    // The analysis of the text now in the editor (analysed now, on this thread, when the last one is older).
    const DocumentAnalysis& Current();
    // The last analysis taken, perhaps of a text a few keystrokes old; never waits.
    const DocumentAnalysis& Latest() const { return m_result; }
    // The file the last analysis placed the text in.
    const std::string& AnalysedPath() const { return m_resultPath; }
    const KitFolders& Folders() const { return m_folders; }
    // Analyses the text now, on this thread, as a pause would on the worker.
    void AnalyseNow();
    // How many analyses ran on this thread (Current, AnalyseNow) and on the worker (for tests).
    int AnalysesHere() const { return m_analysesHere; }
    int AnalysesOnWorker() const { return m_analysesOnWorker; }

Q_SIGNALS:
    // A result for the text now in the editor was taken.
    void Analysed();

private:
    struct Outcome {
        DocumentAnalysis analysis;
        std::string path;
        std::uint64_t revision = 0;
    };

    void StartWorker();
    void TakeWorkerOutcome();
    void Take(Outcome outcome);

    CKestrelView& m_editor;
    std::function<std::string()> m_documentPath;
    KitFolders m_folders;
    QTimer* m_pause = nullptr;
    QFutureWatcher<Outcome> m_worker;
    std::uint64_t m_revision = 0;        // counts the text's changes
    std::uint64_t m_resultRevision = 0;  // the revision m_result is of
    bool m_haveResult = false;
    bool m_againAfterWorker = false;     // the pause ended while the worker still ran
    DocumentAnalysis m_result;
    std::string m_resultPath;
    int m_analysesHere = 0;
    int m_analysesOnWorker = 0;
};
