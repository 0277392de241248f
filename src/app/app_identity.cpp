/*
 * Hands Qt the program's name, version, launcher id and icon through static setters, so no
 * application object is passed in.
 */
#include "app/app_identity.h"

#include "ui/program_icon.h"

#include <QApplication>

namespace nettal {

void ConfigureApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Nettal"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NETTAL_VERSION));
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopId));
    QApplication::setWindowIcon(ProgramIcon());
}

} // namespace nettal
