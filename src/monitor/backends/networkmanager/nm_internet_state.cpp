#include "monitor/backends/networkmanager/nm_internet_state.h"

#include "monitor/backends/networkmanager/networkmanager_backend.h"
#include "monitor/backends/networkmanager/nm_bus.h"
#include "monitor/backends/networkmanager/nm_mapping.h"
#include "monitor/backends/networkmanager/nm_names.h"
#include "monitor/backends/networkmanager/nm_signal_watcher.h"
#include "monitor/derived_connected_state.h"

namespace nettal::nm {

namespace {
constexpr unsigned ProxyAutomatic = 1; // NMSettingProxyMethod AUTO
}

void InternetState::update()
{
    SignalWatcher* watcher = backend_.watcher();
    const bool present = backend_.present();
    if (known_ && watcher && watcher->generation() == generation_ && present)
        return;
    generation_ = watcher ? watcher->generation() : 0;
    known_ = present;
    connected_ = false;
    flags_ = 0;
    name_.clear();
    if (!present)
        return; // not running: no remote-access service, nothing known to be connected

    const QDBusConnection& bus = backend_.bus();
    flags_ |= INTERNET_RAS_INSTALLED;
    const QVariantMap manager = GetAll(bus, ManagerPath, ManagerInterface);
    const unsigned state = manager.value(QStringLiteral("State")).toUInt();
    connected_ = state == StateConnectedGlobal;
    if (state == StateAsleep || !manager.value(QStringLiteral("NetworkingEnabled"), true).toBool())
        flags_ |= INTERNET_CONNECTION_OFFLINE;

    const Answer profiles = Call(bus, SettingsPath, SettingsInterface, QStringLiteral("ListConnections"));
    if (profiles.ok() && !profiles.values.isEmpty() && !PathsOf(profiles.values.at(0)).isEmpty())
        flags_ |= INTERNET_CONNECTION_CONFIGURED;

    bool proxy = ProxyInEnvironment();
    const QString primary = PathOf(manager.value(QStringLiteral("PrimaryConnection")));
    if (!primary.isEmpty() && primary != QLatin1String("/")) {
        const QVariantMap active = GetAll(bus, primary, ActiveInterface);
        if (!active.isEmpty()) {
            flags_ |= IsModemType(active.value(QStringLiteral("Type")).toString()) ? INTERNET_CONNECTION_MODEM
                                                                                   : INTERNET_CONNECTION_LAN;
            name_ = active.value(QStringLiteral("Id")).toString().toStdString();
            const Answer settings = Call(bus, PathOf(active.value(QStringLiteral("Connection"))), ProfileInterface,
                                         QStringLiteral("GetSettings"));
            if (settings.ok() && !settings.values.isEmpty()
                && SettingsOf(settings.values.at(0))
                        .value(QStringLiteral("proxy"))
                        .value(QStringLiteral("method"))
                        .toUInt()
                    == ProxyAutomatic)
                proxy = true;
        }
    }
    if (proxy)
        flags_ |= INTERNET_CONNECTION_PROXY;
    if (backend_.modemActivating())
        flags_ |= INTERNET_CONNECTION_MODEM_BUSY;
}

bool InternetState::InternetGetConnectedState(std::uint32_t& flags)
{
    update();
    flags = flags_;
    return connected_;
}

bool InternetState::InternetGetConnectedStateExA(std::uint32_t& flags, std::string& connectionName)
{
    update();
    flags = flags_;
    connectionName = name_;
    return true;
}

} // namespace nettal::nm
