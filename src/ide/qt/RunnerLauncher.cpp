#include "ide/qt/RunnerLauncher.h"

#include <QProcess>

namespace RunnerLauncher {

QString RunnerPath(const QString& kitFolder) { return kitFolder + QStringLiteral("/gantry"); }

bool Start(const QString& kitFolder, const QString& programPath) {
    return QProcess::startDetached(RunnerPath(kitFolder), {programPath});
}

} // namespace RunnerLauncher
