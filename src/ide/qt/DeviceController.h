#pragma once
// CDeviceController: the IDE's board, chosen in the Device menu: an emulated board (QEMU started here with the
// kit's loader firmware, its UART on a loopback TCP port, kept running while it stays the choice) or a port the
// user names (a serial device such as /dev/ttyACM0, or tcp:HOST:PORT). Upload and Upload and Run go through the
// toolkit-free CDeviceSession on a thread of their own; what it reports reaches the window as signals on the
// window's thread.
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringDecoder>

#include <atomic>
#include <memory>
#include <thread>

class CDeviceSession;

class CDeviceController : public QObject {
    Q_OBJECT
public:
    explicit CDeviceController(QString kitFolder, QObject* parent = nullptr);
    // Stops an errand under way, waits for it, and ends an emulated board.
    ~CDeviceController() override;

    // The emulated board `machine` (a row of kEmulatedBoards), or a port.
    void ChooseEmulated(const QString& machine);
    void ChoosePort(const QString& port);
    bool Emulated() const { return !m_emulated.isEmpty(); }
    QString EmulatedMachine() const { return m_emulated; }
    QString Port() const { return m_port; }
    // "emulated micro:bit ..." or the port, for the status bar and the menu.
    QString ChoiceText() const;

    bool Busy() const { return m_busy; }
    // Uploads the image file (and runs it); false with the reason when busy, unreadable or no board can be had.
    bool Upload(const QString& imagePath, bool run, QString* error);
    // Asks the run under way to stop.
    void Stop();
    void ProvideLine(const QString& line);
    // The port a debug adapter may use now, an emulated board started first; empty with the reason when none.
    QString PortForDebugging(QString* error);

Q_SIGNALS:
    void Note(const QString& text);
    void Progress(int done, int total);
    void Output(const QString& text);
    void InputWanted();
    void Finished(bool ok, const QString& message);

private:
    bool EnsureBoard(QString* error);
    void EndBoard();
    void Join();

    QString m_kitFolder;
    QString m_emulated;  // the emulated board's machine, empty for a port of the user's
    QString m_port;
    QProcess* m_qemu = nullptr;
    std::unique_ptr<CDeviceSession> m_session;
    std::thread m_worker;
    std::atomic<bool> m_busy{false};
    QStringDecoder m_decoder{QStringDecoder::Utf8};
};
