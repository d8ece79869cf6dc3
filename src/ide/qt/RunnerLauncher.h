#pragma once
// Starts the runner `gantry` from the IDE's own folder on a VAsm file. The path goes as one argument, so blanks in
// it are safe; the runner is detached and not waited for, and a failure to start passes silently.
#include <QString>

namespace RunnerLauncher {

QString RunnerPath(const QString& kitFolder);
// True when the process was started (the Run command does not look at it).
bool Start(const QString& kitFolder, const QString& vasmPath);

} // namespace RunnerLauncher
