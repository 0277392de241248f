#include "ui/history_plugin.h"

#include "platform/shared_object_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <sys/stat.h>
#include <unistd.h>

namespace nettal {
namespace {

bool TrustedCode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return (st.st_uid == ::geteuid() || st.st_uid == 0) && (st.st_mode & S_IWOTH) == 0;
}

QString Fault(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return SharedObjectFault(file.read(SharedObjectHeadBytes), file.size());
}

} // namespace

QStringList HistoryPluginFolders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder,
            QDir::cleanPath(programFolder + QLatin1Char('/') + QStringLiteral(NETTAL_PLUGIN_RELATIVE_DIR))};
}

HistoryWindowApi* MakeHistoryWindowFromPlugin(const QStringList& folders, QString& error)
{
    // A loaded plug-in stays for the process: its windows and their code live until the end.
    static MakeHistoryWindowFunction make = nullptr;
    if (!make) {
        QStringList tried;
        for (const QString& folder : folders) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(HistoryPluginFileName);
            const QFileInfo file(path);
            if (!file.isFile()) {
                tried << path + QStringLiteral(": not found");
                continue;
            }
            // Code another user could have put there or changed is never run (the folder above
            // a portable copy in /tmp is everyone's).
            if (!TrustedCode(path)) {
                tried << path + QStringLiteral(": owned by another user or writable by others");
                continue;
            }
            if (const QString fault = Fault(path); !fault.isEmpty()) {
                tried << path + QStringLiteral(": ") + fault;
                continue;
            }
            QLibrary library(path);
            // Every symbol bound now: a plug-in of another build fails here, not in the window.
            library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
            if (!library.load()) {
                tried << library.errorString();
                continue;
            }
            make = reinterpret_cast<MakeHistoryWindowFunction>(library.resolve(MakeHistoryWindowSymbol));
            if (make)
                break;
            tried << path + QStringLiteral(": not the history's plug-in (no ") + QLatin1String(MakeHistoryWindowSymbol)
                    + QLatin1Char(')');
            library.unload();
        }
        if (!make) {
            error = tried.join(QLatin1Char('\n'));
            return nullptr;
        }
    }
    return make();
}

} // namespace nettal
