// The Device menu: the board (an emulated one, which the IDE starts itself with the kit's loader firmware, or a
// board on a serial or TCP port), Upload, Upload and Run, Stop, and debugging on the board. The program's output
// and input go through the device console, as an embedded run's do; an upload's progress shows in the status bar.
#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>

#include "embedded/link/EmulatedBoard.h"
#include "ide/debugger/DebugAdapterTable.h"
#include "ide/qt/DebugController.h"
#include "ide/qt/DeviceConsole.h"
#include "ide/qt/DeviceController.h"
#include "ide/qt/IdeWindowTexts.h"
#include "ide/qt/InfoView.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/MainFrame.h"

// Runs before CreateDeviceMenu, which asks m_device which emulated board is chosen, and before
// ConnectDevice, which wires both objects made here.
void CMainFrame::CreateDevice() {
    m_device = new CDeviceController(m_environment.kitFolder, this);
    m_uploadProgress = new QProgressBar(this);
    m_uploadProgress->setObjectName("UploadProgress");
    m_uploadProgress->setMaximumWidth(160);
    m_uploadProgress->hide();
}

QMenu* CMainFrame::CreateDeviceMenu() {
    using namespace IdeCommand;
    auto* menu = new QMenu(IdeWindowText::kDeviceMenu, this);
    menu->setObjectName("DeviceMenu");
    QMenu* boards = menu->addMenu(IdeWindowText::kBoardMenu);
    // A QActionGroup is exclusive by default, so the emulated boards and the port entry behave as
    // one radio choice: checking one unchecks the one before it.
    m_boards = new QActionGroup(this);
    for (const EmulatedBoard& board : kEmulatedBoards) {
        QAction* item = boards->addAction(IdeWindowText::kEmulatedBoard.arg(QString::fromUtf8(board.label)));
        item->setCheckable(true);
        // The machine name travels with the menu item: ConnectDevice hands it to ChooseEmulated,
        // and ChooseBoardPort compares it to find the item to check.
        item->setData(QString::fromLatin1(board.machine));
        item->setChecked(m_device->EmulatedMachine() == QLatin1String(board.machine));
        m_boards->addAction(item);
    }
    boards->addSeparator();
    Action(DevicePort)->setCheckable(true);
    m_boards->addAction(Action(DevicePort));
    boards->addAction(Action(DevicePort));
    menu->addSeparator();
    for (Id id : {DeviceUpload, DeviceUploadRun, DeviceStop}) menu->addAction(Action(id));
    menu->addSeparator();
    menu->addAction(Action(DeviceDebug));
    return menu;
}

// Needs the board group from CreateDeviceMenu as well as the debugger and the console, whose
// signals it connects.
void CMainFrame::ConnectDevice() {
    using namespace IdeCommand;
    connect(m_boards, &QActionGroup::triggered, this, [this](QAction* item) {
        // The group also reports the port entry, which carries no machine name; its own connection
        // below opens the port dialog instead.
        if (item == Action(DevicePort)) return;
        m_device->ChooseEmulated(item->data().toString());
        ShowDeviceState();
    });
    connect(Action(DevicePort), &QAction::triggered, this, &CMainFrame::ChooseBoardPort);
    connect(Action(DeviceUpload), &QAction::triggered, this, [this] { OnDeviceUpload(false); });
    connect(Action(DeviceUploadRun), &QAction::triggered, this, [this] { OnDeviceUpload(true); });
    connect(Action(DeviceStop), &QAction::triggered, m_device, &CDeviceController::Stop);
    connect(Action(DeviceDebug), &QAction::triggered, this, &CMainFrame::OnDeviceDebug);
    connect(m_device, &CDeviceController::Note, this, [this](const QString& text) { m_info->AddMessage(text.toStdString()); });
    connect(m_device, &CDeviceController::Output, this, [this](const QString& text) { m_console->AppendOutput(text); });
    connect(m_device, &CDeviceController::InputWanted, m_console, &CDeviceConsole::WantInput);
    // The console's lines also go to SendDebugInput, which drops them unless a debug session is
    // active on a machine other than the desktop.
    connect(m_console, &CDeviceConsole::LineEntered, m_device, &CDeviceController::ProvideLine);
    connect(m_device, &CDeviceController::Progress, this, [this](int done, int total) {
        m_uploadProgress->setRange(0, total);
        m_uploadProgress->setValue(done);
        // The bar goes away with the last step: 3 of 4 shows it, 4 of 4 hides it, and so does 0 of
        // 0.
        m_uploadProgress->setVisible(done < total);
    });
    // Success and failure end the same way here; the message alone tells them apart.
    connect(m_device, &CDeviceController::Finished, this, [this](bool, const QString& message) {
        m_uploadProgress->hide();
        m_console->EndInput();
        m_info->AddMessage(IdeWindowText::kDeviceResult.arg(message).toStdString());
        statusBar()->showMessage(IdeWindowText::kDeviceResult.arg(message), 8000);
        ShowDeviceState();
    });
    // The board is the debugger's while a session runs on it, and the upload's while one is under way.
    connect(m_debugger, &CDebugController::StateChanged, this, &CMainFrame::ShowDeviceState);
    statusBar()->addPermanentWidget(m_uploadProgress);
    ShowDeviceState();
}

// Called again whenever the board choice, the upload or the debug session changes. Stop follows
// the device's own work only, so a debug session on the board is ended from the Debug menu.
void CMainFrame::ShowDeviceState() {
    using namespace IdeCommand;
    const bool busy = m_device->Busy() || m_debugger->Active();
    for (Id id : {DeviceUpload, DeviceUploadRun, DeviceDebug}) Action(id)->setEnabled(!busy);
    Action(DeviceStop)->setEnabled(m_device->Busy());
    m_boards->setEnabled(!busy);
}

// A cancelled dialog or a blank entry leaves the earlier choice in force.
void CMainFrame::ChooseBoardPort() {
    bool ok = false;
    const QString port = QInputDialog::getText(this, IdeWindowText::kBoardPortCaption, IdeWindowText::kBoardPortPrompt,
                                               QLineEdit::Normal, m_device->Emulated() ? QString() : m_device->Port(), &ok)
                             .trimmed();
    if (ok && !port.isEmpty()) m_device->ChoosePort(port);
    // The click has already checked the port entry, even if the dialog was then cancelled. The
    // marks are therefore set again from the device: with an emulated board still chosen, the port
    // entry is unchecked and that board's item checked. setChecked does not emit triggered, so
    // this does not run the handlers again.
    for (QAction* item : m_boards->actions())
        item->setChecked(item == Action(IdeCommand::DevicePort) ? !m_device->Emulated()
                                                                 : item->data().toString() == m_device->EmulatedMachine());
}

// The document's own image, built first when it is not current (as Run does).
void CMainFrame::OnDeviceUpload(bool run) {
    if (m_debugger->Active()) {
        statusBar()->showMessage(IdeWindowText::kDebugActive, 5000);
        return;
    }
    // May ask the user and compile; if that yields no current image, the console keeps its earlier
    // text.
    if (!EnsureCurrentBuild()) return;
    QString error;
    // Cleared ahead of the upload, so that output arriving once it has begun is not wiped.
    m_console->Clear();
    // False means the upload did not start, and error says why; the result of one that did start
    // comes with Finished.
    if (!m_device->Upload(QString::fromStdString(m_doc->m_imagePath), run, &error)) {
        statusBar()->showMessage(error, 8000);
        m_info->AddMessage(IdeWindowText::kDeviceResult.arg(error).toStdString());
        return;
    }
    // A range of 0 to 0 makes Qt show a busy bar with no percentage, until the first Progress
    // signal brings the real total.
    m_uploadProgress->setRange(0, 0);
    m_uploadProgress->show();
    statusBar()->showMessage(IdeWindowText::kDeviceUploading.arg(m_device->ChoiceText()), 5000);
    ShowDeviceState();
}

// The same debugger as F5, its adapter on the chosen board (an emulated board is started first).
void CMainFrame::OnDeviceDebug() {
    QString error;
    const QString port = m_device->PortForDebugging(&error);
    // An empty port is the sign of failure, with the reason in error.
    if (port.isEmpty()) {
        statusBar()->showMessage(error, 8000);
        return;
    }
    // The port has to be set first, because OnDebugStart launches the session itself, after its
    // own checks for an active session and a current build.
    m_debugger->SetBoardPort(port);
    OnDebugStart(DebugOn::Board);
}
