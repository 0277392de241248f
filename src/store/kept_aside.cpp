/*
 * Moves a file to a dated name beside it, trying numbered names until a rename succeeds or fails
 * for some other reason.
 */
#include "store/kept_aside.h"

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/platform.h"

#include <QDateTime>

namespace nettal {

QString KeepAside(const QString& path, const QString& tag, QString* errorText)
{
    FileSystem& fs = *platform().fileSystem;
    const QString base = path + QLatin1Char('.') + tag + QLatin1Char('-')
        + platform().clock->now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString reason;
    for (int n = 1; n <= 100; ++n) {
        const QString name = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (fs.renameNew(path, name, &reason))
            return name;
        // Nothing holds that name, so the rename failed for another reason and a higher number
        // would not help.
        if (!fs.exists(name))
            break;
    }
    if (errorText)
        *errorText = reason;
    return QString();
}

} // namespace nettal
