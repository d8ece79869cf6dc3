#pragma once
// Starts the runner `gantry` from the IDE's own folder on a program image. The path goes as one argument, so blanks
// in it are safe; the runner is detached and not waited for.
#include <QString>

namespace RunnerLauncher {

QString RunnerPath(const QString& kitFolder);
// True when the process was started.
bool Start(const QString& kitFolder, const QString& programPath);

} // namespace RunnerLauncher
