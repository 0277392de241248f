#include "monitor/backends/backend_factory.h"

#include "monitor/backends/netdev/netdev_backend.h"
#include "monitor/backends/simulated/simulated_backend.h"
#include "monitor/backends/simulated/simulated_config.h"
#include "store/profile_file.h"

#include <QList>

namespace nettal {

namespace {

std::unique_ptr<RemoteAccessBackend> CreateNetdev(const QString& settingsFile, const BackendSystemPaths& paths,
                                                  QString& error)
{
    NetdevConfig config;
    config.sysClassNet = paths.sysClassNet;
    config.procNet = paths.procNet;
    config.interfaces = SplitRemoteAccessList(ReadRemoteAccessSetting(settingsFile, "Interfaces", QByteArray()));
    std::string reason;
    if (!NetdevBackend::CanStart(config, reason)) {
        error = QStringLiteral("The remote-access back end \"netdev\" cannot start: %1.").arg(QString::fromStdString(reason));
        return nullptr;
    }
    return std::make_unique<NetdevBackend>(std::move(config));
}

} // namespace

std::vector<std::string> SplitRemoteAccessList(const QByteArray& list)
{
    std::vector<std::string> items;
    for (const QByteArray& item : list.split(';')) {
        const QByteArray trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items.push_back(trimmed.toStdString());
    }
    return items;
}

QString SettingsFileIn(const QString& settingsFolder) { return settingsFolder + QStringLiteral("/Nettal.ini"); }
QString SimulatedLineFileIn(const QString& settingsFolder) { return settingsFolder + QStringLiteral("/NettalSim.ini"); }

QByteArray ReadRemoteAccessSetting(const QString& settingsFile, const QByteArray& key, const QByteArray& def)
{
    // Grow the buffer until the value fits: a long entry list must not be cut.
    for (DWORD size = 1024;; size *= 4) {
        QByteArray buffer(static_cast<qsizetype>(size), '\0');
        const DWORD n = GetPrivateProfileStringA("RemoteAccess", key, def, buffer.data(), size, settingsFile);
        if (n + 1 < size || size >= (1u << 24)) {
            buffer.truncate(static_cast<qsizetype>(n));
            return buffer;
        }
    }
}

std::unique_ptr<RemoteAccessBackend> CreateRemoteAccessBackend(const QString& settingsFolder, QString& error)
{
    return CreateRemoteAccessBackend(settingsFolder, error, BackendSystemPaths {});
}

std::unique_ptr<RemoteAccessBackend> CreateRemoteAccessBackend(const QString& settingsFolder, QString& error,
                                                               const BackendSystemPaths& paths)
{
    error.clear();
    const QString settingsFile = SettingsFileIn(settingsFolder);
    const QByteArray value = ReadRemoteAccessSetting(settingsFile, "Backend", "auto").trimmed();
    const QByteArray choice = value.toLower();
    if (choice.isEmpty() || choice == "auto" || choice == "netdev")
        return CreateNetdev(settingsFile, paths, error);
    if (choice == "simulated")
        return std::make_unique<SimulatedBackend>(ReadSimulatedConfig(settingsFile), SimulatedLineFileIn(settingsFolder));
    error = QStringLiteral("The remote-access back end \"%1\" (Backend in section RemoteAccess of %2) is unknown; "
                           "known are auto, netdev and simulated.")
                .arg(QString::fromLocal8Bit(value), settingsFile);
    return nullptr;
}

} // namespace nettal
