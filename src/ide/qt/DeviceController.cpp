/*
 * Runs uploads on a worker thread and owns the emulator process they may need. Upload reads the
 * image, makes sure of a board, then starts the worker, which serves a new session on the chosen
 * port. Callbacks are queued to this object's thread, where the signals are emitted and the output
 * is decoded. m_busy is set before the worker starts and cleared just before Finished, so one
 * upload runs at a time.
 */
#include "ide/qt/DeviceController.h"

#include <QFile>
#include <QMetaObject>
#include <QStandardPaths>

#include <vector>

#include "embedded/link/DeviceSession.h"
#include "embedded/link/EmulatedBoard.h"
#include "ide/qt/IdeWindowTexts.h"

CDeviceController::CDeviceController(QString kitFolder, QObject* parent)
    : QObject(parent), m_kitFolder(std::move(kitFolder)) {
    ChooseEmulated(QString::fromLatin1(kEmulatedBoards[0].machine));
}

CDeviceController::~CDeviceController() {
    // The order matters: the worker uses this object and its session, so it is asked to stop and
    // joined before the board and the members go.
    Stop();
    Join();
    EndBoard();
}

void CDeviceController::Join() {
    if (m_worker.joinable()) m_worker.join();
}

void CDeviceController::EndBoard() {
    if (!m_qemu) return;
    m_qemu->kill();
    m_qemu->waitForFinished(3000);
    // Gives the killed process up to three seconds to end before its QProcess is deleted.
    delete m_qemu;
    m_qemu = nullptr;
}

void CDeviceController::ChooseEmulated(const QString& machine) {
    // Choosing the same machine again keeps its running board. For another one the port stays
    // empty until EnsureBoard starts it.
    if (m_emulated == machine) return;
    EndBoard();
    m_emulated = machine;
    m_port.clear();
}

void CDeviceController::ChoosePort(const QString& port) {
    EndBoard();
    m_emulated.clear();
    m_port = port;
}

QString CDeviceController::ChoiceText() const {
    if (!Emulated()) return m_port;
    for (const EmulatedBoard& board : kEmulatedBoards)
        if (m_emulated == QLatin1String(board.machine)) return IdeWindowText::kEmulatedBoard.arg(QString::fromUtf8(board.label));
    // A machine without a row in the table is shown by its bare name.
    return m_emulated;
}

// An emulated board is started the first time it is needed and stays up; QEMU listens again after each host.
bool CDeviceController::EnsureBoard(QString* error) {
    if (!Emulated()) {
        if (m_port.isEmpty()) *error = IdeWindowText::kNoBoardPort;
        return !m_port.isEmpty();
    }
    // An emulator that ended by itself does not count as running: EndBoard then frees its process
    // object and a new one is started, on a newly picked port.
    if (m_qemu && m_qemu->state() != QProcess::NotRunning) return true;
    EndBoard();
    const std::string firmware = FindLoaderFirmware(m_kitFolder.toStdString(), m_emulated.toStdString());
    const QString qemu = QStandardPaths::findExecutable(QStringLiteral("qemu-system-arm"));
    if (firmware.empty() || qemu.isEmpty()) {
        *error = firmware.empty() ? IdeWindowText::kNoBoardFirmware.arg(m_emulated) : IdeWindowText::kNoQemu;
        return false;
    }
    const int port = FreeLoopbackPort();
    QStringList arguments;
    for (const std::string& argument : EmulatedBoardArguments(m_emulated.toStdString(), firmware, port))
        arguments << QString::fromStdString(argument);
    m_qemu = new QProcess(this);
    m_qemu->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_qemu->start(qemu, arguments);
    if (!m_qemu->waitForStarted(5000)) {
        *error = IdeWindowText::kNoQemu;
        // Resets m_qemu, so the next attempt starts from nothing.
        EndBoard();
        return false;
    }
    m_port = QStringLiteral("tcp:127.0.0.1:%1").arg(port);
    return true;
}

QString CDeviceController::PortForDebugging(QString* error) {
    if (Busy()) {
        *error = IdeWindowText::kDeviceBusy;
        return QString();
    }
    return EnsureBoard(error) ? m_port : QString();
}

bool CDeviceController::Upload(const QString& imagePath, bool run, QString* error) {
    if (Busy()) {
        *error = IdeWindowText::kDeviceBusy;
        return false;
    }
    QFile file(imagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = IdeWindowText::kImageUnreadable.arg(imagePath);
        return false;
    }
    // The image is read before the board is ensured, so an unreadable file does not start an
    // emulator.
    const QByteArray bytes = file.readAll();
    if (!EnsureBoard(error)) return false;
    // The last worker may be finished but not yet joined, and assigning to a joinable std::thread
    // ends the program. After the join no worker uses the old session either, so it can be
    // replaced below.
    Join();
    m_busy = true;
    // Drops half a character that the previous run may have left behind.
    m_decoder.resetState();
    // Every event crosses to the window's thread; the object outlives the worker (the destructor joins it).
    const auto post = [this](auto call) { QMetaObject::invokeMethod(this, call, Qt::QueuedConnection); };
    CDeviceSession::Events events;
    events.note = [this, post](const std::string& text) { post([this, t = QString::fromStdString(text)] { Q_EMIT Note(t); }); };
    events.progress = [this, post](std::uint32_t done, std::uint32_t total) {
        post([this, done, total] { Q_EMIT Progress(int(done), int(total)); });
    };
    events.output = [this, post](const std::string& bytes) {
        post([this, b = QByteArray::fromStdString(bytes)] {
            // The decoder keeps an incomplete UTF-8 sequence for the next call. If a three-byte
            // character arrives as two bytes and then one, the first call yields nothing for it
            // and the second yields the character. It is used on this object's thread only, so it
            // needs no lock.
            QString text = m_decoder.decode(b);
            text.remove(QLatin1Char('\r'));
            if (!text.isEmpty()) Q_EMIT Output(text);
        });
    };
    events.inputWanted = [this, post] { post([this] { Q_EMIT InputWanted(); }); };
    m_session = std::make_unique<CDeviceSession>(std::move(events));
    std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
    // The worker gets its own image and port text, so it does not read m_port while the window's
    // thread may change it.
    m_worker = std::thread([this, image = std::move(image), port = m_port.toStdString(), run] {
        const CDeviceSession::Outcome outcome = m_session->Serve(port, image, run);
        QMetaObject::invokeMethod(
            this,
            [this, ok = outcome.ok, message = QString::fromStdString(outcome.message)] {
                // Cleared before the signal, so a slot of Finished can start the next upload at
                // once.
                m_busy = false;
                Q_EMIT Finished(ok, message);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void CDeviceController::Stop() {
    // The session object outlives its run, so m_busy tells whether there is still one to stop.
    // This only asks: Busy stays true until Finished is about to be emitted.
    if (m_session && m_busy) m_session->RequestStop();
}

void CDeviceController::ProvideLine(const QString& line) {
    if (m_session && m_busy) m_session->ProvideLine(line.toStdString());
}
