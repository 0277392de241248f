/*
 * Decides where the settings live: marker files select the executable's folder, else the
 * configuration folder is used. path() feeds that choice from the process environment and keeps
 * the answer, so a QCoreApplication must exist before its first call.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace nettal {

bool IsPortableFolder(const QString& executableFolder)
{
    // QDir takes an empty path as the working directory, where a stray marker would count.
    if (executableFolder.isEmpty())
        return false;
    const QDir folder(executableFolder);
    for (const char* sign : {"Nettal.ini", "nettal.portable", "CMakeCache.txt"})
        if (QFileInfo::exists(folder.filePath(QLatin1String(sign))))
            return true;
    return false;
}

QString ConfigProgramFolder(const QString& xdgConfigHome, const QString& home)
{
    // A relative "conf" with home "/home/u" ends as "/home/u/.config/nettal".
    const QString config = xdgConfigHome.isEmpty() || !QDir::isAbsolutePath(xdgConfigHome)
        ? home + QStringLiteral("/.config")
        : xdgConfigHome;
    return QDir::cleanPath(config + QStringLiteral("/nettal"));
}

QString ChooseProgramFolder(const QString& executableFolder, const QString& xdgConfigHome, const QString& home)
{
    return IsPortableFolder(executableFolder) ? executableFolder : ConfigProgramFolder(xdgConfigHome, home);
}

QString SystemProgramFolder::path() const
{
    if (!chosen_.isEmpty())
        return chosen_;
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString folder = ChooseProgramFolder(appDir, qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
    if (folder != appDir)
        QDir().mkpath(folder);
    chosen_ = folder;
    return folder;
}

} // namespace nettal
