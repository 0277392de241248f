/*
 * Derives the Internet connection flags and the connection's name from the back end's last
 * snapshot. Both public queries run update() first and then hand out the members it filled, so
 * each answer is computed afresh.
 */
#include "monitor/backends/networkmanager/nm_internet_state.h"

#include "monitor/backends/networkmanager/networkmanager_backend.h"
#include "monitor/backends/networkmanager/nm_mapping.h"
#include "monitor/backends/networkmanager/nm_names.h"
#include "monitor/backends/networkmanager/nm_reader.h"
#include "monitor/derived_connected_state.h"

namespace nettal::nm {

namespace {
constexpr unsigned ProxyAutomatic = 1; // NMSettingProxyMethod AUTO
}

void InternetState::update()
{
    // From the reader's snapshot: no call to NetworkManager here.
    const std::shared_ptr<const Snapshot> s = backend_.snapshot();
    const bool modemBusy = backend_.modemActivating();
    // Cleared before the early return, so that a service without an owner gives no flags and no
    // name instead of those of the previous query.
    connected_ = false;
    flags_ = 0;
    name_.clear();
    if (s->owner.isEmpty())
        return; // not running: no remote-access service, nothing known to be connected

    flags_ |= INTERNET_RAS_INSTALLED;
    connected_ = s->managerState == StateConnectedGlobal;
    if (s->managerState == StateAsleep || !s->networkingEnabled)
        flags_ |= INTERNET_CONNECTION_OFFLINE;
    if (!s->profiles.empty())
        flags_ |= INTERNET_CONNECTION_CONFIGURED;

    // The environment sets the starting value; the primary profile can only add the proxy flag,
    // not take it away.
    bool proxy = ProxyInEnvironment();
    // D-Bus has no null object path, so "/" stands for no primary connection; neither the LAN nor
    // the modem flag is then set.
    if (!s->primary.isEmpty() && s->primary != QLatin1String("/")) {
        for (const ActiveInfo& active : s->active) {
            if (active.path != s->primary)
                continue;
            // Whatever is not a modem type counts as LAN, so a primary of type "vpn" sets the LAN
            // flag.
            flags_ |= IsModemType(active.type) ? INTERNET_CONNECTION_MODEM : INTERNET_CONNECTION_LAN;
            name_ = active.id.toStdString();
            for (const ProfileInfo& p : s->profiles)
                if (p.path == active.profile && p.proxyMethod == ProxyAutomatic)
                    proxy = true;
        }
    }
    if (proxy)
        flags_ |= INTERNET_CONNECTION_PROXY;
    if (modemBusy)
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
