#include "ide/debugger/DebugAdapterTable.h"

std::optional<DebugAdapterLaunch> AdapterLaunchFor(DebugOn machine, const std::string& kitFolder,
                                                   const std::string& imagePath, const std::string& boardPort) {
    for (const DebugAdapterRow& row : kDebugAdapters) {
        if (row.machine != machine) continue;
        DebugAdapterLaunch launch;
        launch.program = kitFolder + "/" + std::string(row.executable);
        launch.arguments = {std::string(row.option)};
        if (machine == DebugOn::Board) launch.arguments.push_back(boardPort);
        // The image is the document's own build; the adapter finds its line map and debug information beside it.
        launch.launch = {{"program", imagePath}, {"stopOnEntry", false}};
        return launch;
    }
    return std::nullopt;
}
