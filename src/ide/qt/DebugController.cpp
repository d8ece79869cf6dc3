/*
 * Runs a debug adapter as a child process and carries bytes between it and a protocol client.
 * Start launches the process and then the client; ReadAdapter feeds stdout to the client, whose
 * writer callback sends its bytes to stdin. A session can end from either side: the client reaches
 * Ended and WhenSessionEnds closes the adapter's input, or the process finishes and AdapterEnded
 * tells the client. m_process is null while no adapter is held, so ReadAdapter, Kill and the
 * writer test it first.
 */
#include "ide/qt/DebugController.h"

#include <QPointer>
#include <QTimer>

#include "ide/qt/IdeWindowTexts.h"

CDebugController::CDebugController(QObject* parent) : QObject(parent) { MakeClient(); }

// Nobody is told of the end any more: the window that listened is going away.
CDebugController::~CDebugController() {
    blockSignals(true);
    Kill();
}

// Each session gets a fresh client: nothing of the last one's numbering or answers is left.
void CDebugController::MakeClient() {
    DebugClientEvents events;
    events.stateChanged = [this] {
        WhenSessionEnds();
        Q_EMIT StateChanged();
    };
    events.stopped = [this] { Q_EMIT Stopped(); };
    events.output = [this](const std::string& category, const std::string& text) {
        Q_EMIT Output(QString::fromStdString(category), QString::fromUtf8(text.data(), qsizetype(text.size())));
    };
    events.breakpointsChanged = [this] { Q_EMIT BreakpointsChanged(); };
    events.historyChanged = [this] { Q_EMIT HistoryChanged(); };
    events.refused = [this](const std::string& message) { Q_EMIT Refused(QString::fromStdString(message)); };
    m_client = std::make_unique<CDebugClient>(
        m_breakpoints,
        [this](const std::string& bytes) {
            if (m_process) m_process->write(bytes.data(), qint64(bytes.size()));
        },
        std::move(events));
}

bool CDebugController::Active() const {
    const CDebugClient::State state = m_client->CurrentState();
    return state != CDebugClient::State::Idle && state != CDebugClient::State::Ended;
}

bool CDebugController::Start(DebugOn machine, const QString& kitFolder, const QString& imagePath) {
    if (Active()) return false;
    const auto launch = AdapterLaunchFor(machine, kitFolder.toStdString(), imagePath.toStdString(), m_boardPort.toStdString());
    if (!launch) return false;
    // An adapter from the last session may still be in its grace time, so it is killed here, while
    // the old client is there to be told; MakeClient then replaces that client.
    Kill();
    MakeClient();
    m_machine = machine;
    m_adapterErrors.clear();
    m_process = new QProcess(this);
    m_process->setProgram(QString::fromStdString(launch->program));
    QStringList arguments;
    for (const std::string& argument : launch->arguments) arguments << QString::fromStdString(argument);
    m_process->setArguments(arguments);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &CDebugController::ReadAdapter);
    // Only the newest 4096 bytes are kept: 4000 held and 500 arriving drop the oldest 404.
    connect(m_process, &QProcess::readyReadStandardError, this,
            [this] { m_adapterErrors = (m_adapterErrors + m_process->readAllStandardError()).right(4096); });
    connect(m_process, &QProcess::finished, this, &CDebugController::AdapterEnded);
    m_process->start();
    if (!m_process->waitForStarted(5000)) {
        Q_EMIT Refused(IdeWindowText::kAdapterDidNotStart.arg(m_process->program(), m_process->errorString()));
        delete m_process;
        m_process = nullptr;
        return false;
    }
    m_client->Start(launch->launch);
    return true;
}

void CDebugController::ReadAdapter() {
    if (!m_process) return;
    const QByteArray bytes = m_process->readAllStandardOutput();
    m_client->Feed(std::string_view(bytes.constData(), size_t(bytes.size())));
}

void CDebugController::AdapterEnded() {
    // Output still unread is fed first, and the state is read before TransportClosed, which can
    // change it. Text on stderr is preferred as the message; the early-end text is used when there
    // is none.
    ReadAdapter();
    const bool wasActive = Active();
    const bool beforeTheProgram = m_client->CurrentState() == CDebugClient::State::Starting;
    const QString program = m_process ? m_process->program() : QString();
    m_client->TransportClosed();
    if (wasActive && !m_adapterErrors.trimmed().isEmpty())
        Q_EMIT Refused(QString::fromUtf8(m_adapterErrors.trimmed()));
    else if (beforeTheProgram)
        Q_EMIT Refused(IdeWindowText::kAdapterEndedEarly.arg(program));
    // This runs inside the process's own finished signal, so deletion waits for the event loop.
    if (m_process) m_process->deleteLater();
    m_process = nullptr;
}

// The session is over: the adapter ends by itself when its input closes, or is ended a little later.
void CDebugController::WhenSessionEnds() {
    if (m_client->CurrentState() != CDebugClient::State::Ended || !m_process) return;
    m_process->closeWriteChannel();
    // The timer holds this process, not m_process, which may be a new session's by then; the
    // QPointer reads null once the old one is deleted.
    QPointer<QProcess> process = m_process;
    QTimer::singleShot(kEndGraceMs, this, [process] {
        if (process && process->state() != QProcess::NotRunning) process->kill();
    });
}

void CDebugController::Stop() {
    if (Active()) m_client->Stop();
    else Kill();
}

void CDebugController::Kill() {
    if (!m_process) return;
    QProcess* process = m_process;
    // Cleared and disconnected first: the kill would otherwise bring AdapterEnded into the middle
    // of this, and a state change from TransportClosed below must find no process left to close.
    m_process = nullptr;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(2000);
    }
    delete process;
    m_client->TransportClosed();
}
