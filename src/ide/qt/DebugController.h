#pragma once
// CDebugController: one debug adapter process at a time and the protocol client that speaks to it. The process is
// started from the adapter table (ide/debugger/DebugAdapterTable.h): `gantry --dap` for the desktop machine, the
// IDE's own `kestrel --embedded-dap` for the embedded one. Its stdout carries the protocol; its stderr is kept for
// the message shown should it end before the session began. The client's events come out as signals on the
// window's thread.
#include <QObject>
#include <QProcess>
#include <QString>

#include <memory>

#include "ide/debugger/DebugAdapterTable.h"
#include "ide/debugger/DebugBreakpointList.h"
#include "ide/debugger/DebugClient.h"

class CDebugController : public QObject {
    Q_OBJECT
public:
    // How long an adapter has to end by itself after the session before it is killed.
    static constexpr int kEndGraceMs = 3000;

    explicit CDebugController(QObject* parent = nullptr);
    ~CDebugController() override;

    // Starts the adapter for `machine` on `imagePath`; false (and Refused) when it cannot be started.
    bool Start(DebugOn machine, const QString& kitFolder, const QString& imagePath);
    // The port DebugOn::Board starts its adapter on (the Device menu's board).
    void SetBoardPort(const QString& port) { m_boardPort = port; }
    // Ends the session and, soon after, the adapter.
    void Stop();
    // Ends the adapter now (the window closes).
    void Kill();

    CDebugClient& Client() { return *m_client; }
    CDebugBreakpointList& Breakpoints() { return m_breakpoints; }
    bool Active() const;
    DebugOn Machine() const { return m_machine; }

Q_SIGNALS:
    void StateChanged();
    void Stopped();
    void Output(const QString& category, const QString& text);
    void BreakpointsChanged();
    void HistoryChanged();
    void Refused(const QString& message);

private:
    void MakeClient();
    void ReadAdapter();
    void AdapterEnded();
    void WhenSessionEnds();

    CDebugBreakpointList m_breakpoints;
    std::unique_ptr<CDebugClient> m_client;
    QProcess* m_process = nullptr;
    DebugOn m_machine = DebugOn::Desktop;
    QString m_boardPort;
    QByteArray m_adapterErrors;
};
