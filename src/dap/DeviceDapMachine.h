#pragma once
// A program on a board under a debug client (`kestrel --device-dap PORT`): the launch uploads the image to the
// loader firmware on PORT (a serial device or tcp:HOST:PORT), the firmware's debug stub holds it stopped, and
// the engine drives it over the link (DeviceTarget). Output and input travel as in `kestrel --upload --run`.
#include <memory>
#include <string>
#include <vector>

#include "dap/DapMachine.h"
#include "debug/DeviceTarget.h"
#include "embedded/link/DevicePort.h"

class CDeviceDapMachine : public DapMachine {
public:
    CDeviceDapMachine(std::string port, DapOutput output);
    // Ends the debugging on the board (its Stop), so the firmware waits for the next host.
    ~CDeviceDapMachine() override;

    // A board runs program images: `console` changes nothing.
    bool Load(const std::string& path, bool console, std::string& error) override;
    // Tells once what the link said went wrong, and that breakpoints beyond the board's were left out.
    void Idle() override;
    DebugTarget& Target() override { return *m_target; }
    const CDebugInfo& Info() const override { return m_info; }
    CDapInputQueue& Input() override { return m_input; }
    std::string ErrorText() override;
    bool KeepsHistory() const override { return false; }

private:
    bool Connect(std::string& error);

    std::string m_port;
    DapOutput m_output;
    CDapInputQueue m_input;
    DevicePort m_device;
    LinkHost m_host{};
    bool m_debugging = false;
    std::unique_ptr<DeviceTarget> m_target;
    CDebugInfo m_info;
    std::string m_path;
    std::vector<std::uint8_t> m_image;
    bool m_toldLinkError = false;
    bool m_toldDropped = false;
};
