/*
 * Picks the settings folder anew on each call, creates it when missing, and adds the trailing
 * separator last because QDir::cleanPath strips it.
 */
#include "platform/SettingsDirectory.h"

#include <QDir>
#include <QStandardPaths>

#include "kernel/Paths.h"

namespace kv {

std::string SettingsDirectory() {
    QString dir = qEnvironmentVariable("KORVANE_CONFIG_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/korvane";
    QDir().mkpath(dir);
    std::string path = QDir::cleanPath(dir).toStdString();
    EnsureTrailingBackslash(path);
    return path;
}

} // namespace kv
