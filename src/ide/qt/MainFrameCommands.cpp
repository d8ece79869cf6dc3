// The window's document and build commands: New, Open, Save, Save As, the recent files, Compile, Run, Download and
// About. Embedded Run and Stop are in MainFrameEmbeddedRun.cpp.
#include <QFileInfo>
#include <QStatusBar>

#include "ide/BuildPipeline.h"
#include "ide/IdeTexts.h"
#include "ide/KitFolders.h"
#include "ide/RunTimeReport.h"
#include "ide/SystemTextTranslation.h"
#include "ide/qt/AboutBox.h"
#include "ide/qt/IdeDialogs.h"
#include "ide/qt/IdeWindowTexts.h"
#include "ide/qt/InfoView.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/LeftTreeView.h"
#include "ide/qt/MainFrame.h"
#include "ide/qt/RunnerLauncher.h"
#include "ide/qt/WindowBuildHost.h"
#include "ide/qt/KestrelView.h"
#include "ide/qt/editor/DocumentJournal.h"
#include "ide/qt/editor/LineMarks.h"

// True when the document may be dropped: it is unmodified, the user saved it, or chose to discard the changes.
bool CMainFrame::MaybeSave() {
    if (!m_doc->IsModified()) return true;
    switch (m_dialogs->AskSaveChanges(this, m_doc->DisplayName())) {
    case CIdeDialogs::SaveChoice::Save: return OnFileSave();
    case CIdeDialogs::SaveChoice::Discard: return true;
    case CIdeDialogs::SaveChoice::Cancel: return false;
    }
    return false;
}

void CMainFrame::OnFileNew() {
    if (!MaybeSave()) return;
    m_doc->NewDocument();
    ClearFindings();
}

void CMainFrame::OnFileOpen() {
    if (!MaybeSave()) return;
    const QString path = m_dialogs->AskOpenPath(this);
    if (path.isEmpty() || !m_doc->OpenDocument(path)) return;
    RememberRecent(m_doc->SourcePath());
    ClearFindings();
}

// The findings of a build belong to the text it built.
void CMainFrame::ClearFindings() {
    m_findings.clear();
    ShowFindings();
}

void CMainFrame::ShowFindings() {
    m_tree->ShowDiagnostics(m_findings);
    m_view->SetLineMarks(LineMarksFromDiagnostics(m_findings, m_doc->m_sourcePath));
}

// The embedded machine did something the desktop one does differently: the line is listed and marked as a
// warning, the message list says it in words.
void CMainFrame::ShowRunWarning(const QString& line) {
    const std::string folder = QFileInfo(QString::fromStdString(m_doc->m_imagePath)).absolutePath().toStdString();
    const std::optional<Diagnostic> finding = ParseRunWarning(line.toStdString(), folder);
    if (finding) {
        m_findings.push_back(*finding);
        ShowFindings();
    }
    const bool own = finding && finding->file == m_doc->m_sourcePath;
    m_info->AddFindingRow(line.trimmed(), own || !finding ? QString() : QString::fromStdString(finding->file),
                          finding ? finding->line : 0);
}

// A run of this document's image stopped with a run-time error: its line is marked and listed with the build's
// findings, and the message list names it in words (both machines).
void CMainFrame::ShowRunTimeError(const QString& line, const std::string& imagePath) {
    const std::optional<RunTimeReport> report = ParseRunTimeReport(line.toStdString());
    if (!report || imagePath != m_doc->m_imagePath) return;
    const Diagnostic finding = RunTimeFinding(*report, QFileInfo(QString::fromStdString(imagePath)).absolutePath().toStdString());
    m_findings.push_back(finding);
    ShowFindings();
    m_info->AddFindingRow(line.trimmed(), finding.file == m_doc->m_sourcePath ? QString() : QString::fromStdString(finding.file),
                          finding.line);
    if (finding.file == m_doc->m_sourcePath) m_view->GoToLine(finding.line);
}

bool CMainFrame::OpenFile(const QString& path) {
    if (!MaybeSave() || !m_doc->OpenDocument(path)) return false;
    RememberRecent(m_doc->SourcePath());
    ClearFindings();
    return true;
}

void CMainFrame::OpenRecentFile(int index) {
    if (index < m_recentFiles.size()) OpenFile(m_recentFiles[index]);
}

bool CMainFrame::OnFileSave() {
    if (m_doc->m_sourcePath.empty()) return OnFileSaveAs();
    return SaveTo(m_doc->SourcePath());
}

// A new document is offered untitled.bas in the folder last used.
bool CMainFrame::OnFileSaveAs() {
    const QString suggestion = m_doc->m_sourcePath.empty()
                                   ? m_settings.ReadLastFolder() + QLatin1Char('/') + IdeWindowText::kNewFileName
                                   : m_doc->SourcePath();
    const QString path = m_dialogs->AskSavePath(this, suggestion);
    return !path.isEmpty() && SaveTo(path);
}

bool CMainFrame::SaveTo(const QString& path) {
    if (!m_doc->SaveDocument(path.toStdString())) return false;
    RememberRecent(m_doc->SourcePath());
    return true;
}

void CMainFrame::RememberRecent(const QString& path) {
    m_settings.WriteLastFolder(QFileInfo(path).absolutePath());
    m_recentFiles = CIdeSettings::WithRecent(m_recentFiles, path);
    m_settings.WriteRecentFiles(m_recentFiles);
    UpdateRecentFileMenu();
}

// Compile saves the document, builds it through the shared pipeline and shows the build's findings in the tree and
// as marks on the editor's lines.
void CMainFrame::OnCompile() {
    EndEmbeddedRun(false);
    m_journal->WriteNow();
    CWindowBuildHost host(*m_info, *m_dialogs, this);
    CBuildPipeline pipeline(KitFolders::ForExecutableIn(m_environment.kitFolder.toStdString()), host);
    // An image left from an earlier build is not this build's, should this one stop before writing its own.
    m_doc->ForgetBuild();
    pipeline.Compile(*m_doc);
    // A save that failed or was declined leaves the build made from the file on disk, not from this text.
    if (m_doc->IsModified())
        m_doc->ForgetBuild();
    else
        m_doc->RecordBuild();
    m_info->AddFindings(pipeline.Diagnostics(), m_doc->m_sourcePath);
    m_findings = pipeline.Diagnostics();
    ShowFindings();
}

// Run and Embedded Run start this document's own image, built from the text now in the editor: not whatever was
// built last in the folder (tmp.cod is shared), nor an image older than an edit. Without one the user is offered a
// Compile first.
bool CMainFrame::EnsureCurrentBuild() {
    if (m_doc->HasCurrentBuild()) return true;
    if (!m_dialogs->AskCompileFirst(this, QString::fromStdString(ShowInUserLanguage(IdeText::kCompileFirst)))) return false;
    OnCompile();
    return m_doc->HasCurrentBuild();
}

// The runner gets the image; the line map beside it lets it name the line of a run-time error.
void CMainFrame::OnRun() {
    if (!EnsureCurrentBuild()) return;
    m_journal->WriteNow();
    auto* watch = new CRunnerWatch(this);
    connect(watch, &CRunnerWatch::RunTimeErrorNamed, this, [this, image = m_doc->m_imagePath](const QString& line) {
        ShowRunTimeError(line, image);
    });
    connect(watch, &CRunnerWatch::Ended, watch, &QObject::deleteLater);
    if (!watch->Start(m_environment.kitFolder, QString::fromStdString(m_doc->m_imagePath))) {
        statusBar()->showMessage(IdeWindowText::kRunnerDidNotStart.arg(RunnerLauncher::RunnerPath(m_environment.kitFolder)));
        delete watch;
    }
}

// Download is a command without an effect.
void CMainFrame::OnDownload() {}

void CMainFrame::OnAbout() {
    CAboutBox box(FindUserGuide(m_environment.kitFolder), this);
    box.exec();
}

// Every leftover journal is offered until one is taken (the others wait for the next start). The question says
// when the restored text would take the place of a file already open in the editor.
void CMainFrame::OfferJournalRestore() {
    QStringList movedAside;
    const QList<JournalRecord> leftovers = m_journal->Leftovers(&movedAside);
    for (const QString& file : movedAside) m_dialogs->ShowMessageBox(this, IdeWindowText::kJournalMovedAside.arg(file));
    for (const JournalRecord& record : leftovers) {
        const QString name =
            record.documentPath.isEmpty() ? IdeWindowText::kUntitled : QFileInfo(record.documentPath).fileName();
        const QString replacing = m_doc->m_sourcePath.empty() ? QString() : m_doc->DisplayName();
        const bool restore = m_dialogs->AskRestoreJournal(this, name, replacing);
        if (restore) {
            const LineEnd end = record.lineEnd == QStringLiteral("\r\n") ? LineEnd::CrLf : LineEnd::Lf;
            m_doc->RestoreUnsavedText(record.documentPath, end, record.text);
        }
        m_journal->DiscardLeftover(record);
        if (restore) break;
    }
    m_view->setFocus(Qt::OtherFocusReason);
}
