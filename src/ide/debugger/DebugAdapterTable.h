#pragma once
// Which debug adapter serves which machine: the command line that starts it and the launch arguments it gets.
// One row per machine the IDE can debug on; every row speaks the same protocol, so nothing else in the IDE knows
// which machine it talks to.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

enum class DebugOn { Desktop, Embedded, Board };

struct DebugAdapterRow {
    DebugOn machine;
    std::string_view executable; // in the kit folder (the IDE's own binary for the embedded machine)
    std::string_view option;     // the argument that makes it serve the protocol on stdin and stdout
};

inline constexpr DebugAdapterRow kDebugAdapters[] = {
    {DebugOn::Desktop, "gantry", "--dap"},
    {DebugOn::Embedded, "kestrel", "--embedded-dap"},
    {DebugOn::Board, "kestrel", "--device-dap"},  // followed by the board's port
};

struct DebugAdapterLaunch {
    std::string program;                // the adapter's executable
    std::vector<std::string> arguments; // its command line after the program
    nlohmann::json launch;              // the arguments of the launch request
};

// The adapter for `machine` from the kit in `kitFolder`, to debug the image `imagePath`; none without a row.
// `boardPort`: the board's port (a serial device or tcp:HOST:PORT), for DebugOn::Board.
std::optional<DebugAdapterLaunch> AdapterLaunchFor(DebugOn machine, const std::string& kitFolder,
                                                   const std::string& imagePath, const std::string& boardPort = {});
