#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace nettal {

QString SystemProgramFolder::path() const
{
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!appDir.isEmpty() && ::access(QFile::encodeName(appDir).constData(), W_OK) == 0)
        return appDir;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = config + QStringLiteral("/nettal");
    QDir().mkpath(folder);
    return folder;
}

} // namespace nettal
