// Embedded Run and Stop: the image of the last build runs on the embedded machine on a worker thread
// (CEmbeddedRunController); its lines reach the message list and its boxes the dialogs on this thread.
#include <QAction>
#include <QSignalBlocker>
#include <QStatusBar>

#include "embedded/qt/EmbeddedRunController.h"
#include "ide/IdeTexts.h"
#include "ide/SystemTextTranslation.h"
#include "ide/qt/DeviceConsole.h"
#include "ide/qt/IdeDialogs.h"
#include "ide/qt/IdeWindowTexts.h"
#include "ide/qt/InfoView.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/MainFrame.h"

void CMainFrame::ConnectEmbeddedRunner() {
    m_embeddedRunner = new CEmbeddedRunController(this);
    // The list puts every line on top, so the newest output stands first; the console reads as the device prints.
    connect(m_embeddedRunner, &CEmbeddedRunController::LinesAdded, this, [this](QStringList lines, qint64 dropped) {
        for (QString& line : lines) line = QString::fromStdString(ShowWholeLineInUserLanguage(line.toStdString()));
        m_info->AddRunLines(lines, dropped);
    });
    // The machine's own lines (a run error) in the user's language, line by line; the program's text as it is.
    connect(m_embeddedRunner, &CEmbeddedRunController::ConsoleText, this, [this](const QString& text, bool cut) {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines) line = QString::fromStdString(ShowWholeLineInUserLanguage(line.toStdString()));
        m_console->AppendOutput(lines.join(QLatin1Char('\n')), cut);
    });
    connect(m_embeddedRunner, &CEmbeddedRunController::InputWanted, m_console, &CDeviceConsole::WantInput);
    connect(m_console, &CDeviceConsole::LineEntered, m_embeddedRunner, &CEmbeddedRunController::ProvideInput);
    connect(m_embeddedRunner, &CEmbeddedRunController::MessageShown, this,
            [this](const QString& text) {
                m_dialogs->ShowMessageBox(this, QString::fromStdString(ShowInUserLanguage(text.toStdString())));
            });
    connect(m_embeddedRunner, &CEmbeddedRunController::Finished, this, &CMainFrame::OnEmbeddedRunFinished);
    connect(m_embeddedRunner, &CEmbeddedRunController::RunTimeErrorNamed, this,
            [this](const QString& line) { ShowRunTimeError(line, m_doc->m_imagePath); });
    connect(m_embeddedRunner, &CEmbeddedRunController::DifferenceNoted, this, &CMainFrame::ShowRunWarning);
}

// Without an image there is nothing to run. The machine exists once, so a second run is refused while one is active;
// the status bar says why, as a box would interrupt the running program's output.
void CMainFrame::OnEmbeddedRun() {
    if (!m_embeddedRunner->Running() && !EnsureCurrentBuild()) return;
    if (!m_embeddedRunner->Start(QString::fromStdString(m_doc->m_imagePath))) {
        statusBar()->showMessage(IdeWindowText::kEmbeddedRunActive, 5000);
        return;
    }
    // The run's lines arrive through this thread's queue, so clearing after the start loses none of them.
    m_info->ClearMessages();
    m_console->Clear();
    Action(IdeCommand::EmbeddedStop)->setEnabled(true);
}

// The run ends at its next step (or its wait for input ends); the time box follows as after any run.
void CMainFrame::OnEmbeddedStop() { m_embeddedRunner->Stop(); }

void CMainFrame::OnEmbeddedRunFinished() {
    Action(IdeCommand::EmbeddedStop)->setEnabled(m_embeddedRunner->Running());
    if (!m_embeddedRunner->Running()) m_console->EndInput();
}

// Compile clears the list and rewrites the image, and closing the window ends the process: an active run is ended
// first. Compile still shows the run's last lines and its time; closing drops them.
void CMainFrame::EndEmbeddedRun(bool quietly) {
    if (!m_embeddedRunner->Running()) return;
    {
        const QSignalBlocker quiet(quietly ? m_embeddedRunner : nullptr);
        m_embeddedRunner->StopAndWait();
    }
    OnEmbeddedRunFinished();
}
