/*
 * Keeps one analysis of the editor's text, tagged with the revision and path it was made for. Text
 * changes raise the revision and restart the pause; its end starts a worker on copies, whose
 * outcome is picked up on the window's thread. Worker and direct runs both store through Take, so
 * the members need no lock.
 */
#include "ide/qt/LiveAnalysis.h"

#include <utility>

#include "ide/qt/KestrelView.h"
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

CLiveAnalysis::CLiveAnalysis(CKestrelView& editor, std::function<std::string()> documentPath, KitFolders folders,
                             QObject* parent)
    : QObject(parent), m_editor(editor), m_documentPath(std::move(documentPath)), m_folders(std::move(folders)) {
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMs);
    connect(m_pause, &QTimer::timeout, this, &CLiveAnalysis::StartWorker);
    connect(m_editor.document(), &QTextDocument::contentsChanged, this, [this] {
        ++m_revision;
        m_pause->start();
    });
    connect(&m_worker, &QFutureWatcher<Outcome>::finished, this, &CLiveAnalysis::TakeWorkerOutcome);
}

// The worker holds only copies, but the process must not end under it.
CLiveAnalysis::~CLiveAnalysis() { m_worker.waitForFinished(); }

const DocumentAnalysis& CLiveAnalysis::Current() {
    // The path counts too, as it can change while the text does not. A text over kMaxChars leaves
    // the previous result in place.
    if (!m_haveResult || m_resultRevision != m_revision || m_resultPath != m_documentPath()) AnalyseNow();
    return m_result;
}

void CLiveAnalysis::AnalyseNow() {
    m_pause->stop();
    const QString text = m_editor.EditorText();
    if (text.size() > kMaxChars) return;
    ++m_analysesHere;
    Outcome outcome;
    outcome.path = m_documentPath();
    outcome.revision = m_revision;
    outcome.analysis = AnalyseDocument(outcome.path, text.toStdString(), m_folders);
    Take(std::move(outcome));
}

void CLiveAnalysis::StartWorker() {
    // Setting a new future now would lose the running one's finished signal, so the request is
    // only noted.
    if (m_worker.isRunning()) {
        m_againAfterWorker = true;
        return;
    }
    const QString text = m_editor.EditorText();
    if (text.size() > kMaxChars) return;
    ++m_analysesOnWorker;
    m_worker.setFuture(QtConcurrent::run(
        [path = m_documentPath(), bytes = text.toStdString(), folders = m_folders, revision = m_revision] {
            return Outcome{AnalyseDocument(path, bytes, folders), path, revision};
        }));
}

void CLiveAnalysis::TakeWorkerOutcome() {
    Outcome outcome = m_worker.result();
    // An outcome started at revision 7 is dropped once typing has reached 8.
    if (outcome.revision == m_revision && outcome.path == m_documentPath()) Take(std::move(outcome));
    if (m_againAfterWorker) {
        m_againAfterWorker = false;
        // A pause still running starts the worker itself when it ends.
        if (!m_pause->isActive()) StartWorker();
    }
}

// The signal comes last, so slots see a matching result, path and revision.
void CLiveAnalysis::Take(Outcome outcome) {
    m_result = std::move(outcome.analysis);
    m_resultPath = std::move(outcome.path);
    m_resultRevision = outcome.revision;
    m_haveResult = true;
    Q_EMIT Analysed();
}
