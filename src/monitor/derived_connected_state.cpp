/*
 * Derives the Internet connected state in two steps: ReadConnectedStateFacts gathers facts from
 * the back end, the default routes, the interface files and the environment, and
 * DeriveConnectedState turns them into an answer without touching the system. The two query
 * methods first ask the installed back end for a form of its own and derive only when it has none.
 * Nothing is cached here, so a derived query reads all the facts again.
 */
#include "monitor/derived_connected_state.h"

#include "monitor/backends/netdev/route_table.h"
#include "monitor/backends/netdev/sysfs_reader.h"
#include "monitor/remote_access_state.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace nettal {

namespace {

constexpr std::int64_t ArphrdPpp = 512;
constexpr std::int64_t ArphrdLoopback = 772;
constexpr std::int64_t IffUp = 0x1;

std::string InterfaceFile(const BackendSystemPaths& paths, const std::string& name, const char* file)
{
    return paths.sysClassNet + '/' + name + '/' + file;
}

// A readable type file decides alone; the name counts only when the type cannot be read. An
// interface named ppp0 whose type reads 1 is therefore not PPP.
bool IsPpp(const BackendSystemPaths& paths, const std::string& name)
{
    if (const std::optional<std::int64_t> type = netdev::ReadNumberFile(InterfaceFile(paths, name, "type")))
        return *type == ArphrdPpp;
    return name.starts_with("ppp");
}

// Up as the netdev back end sees it: operstate up, or administratively up with carrier.
bool IsUp(const BackendSystemPaths& paths, const std::string& name)
{
    if (netdev::ReadTrimmedFile(InterfaceFile(paths, name, "operstate")) == "up")
        return true;
    // The flags file is hexadecimal: 0x1003 has bit 0x1 set, so the interface is administratively
    // up. A carrier file that cannot be read compares unequal to 1 and counts as no carrier.
    const std::optional<std::int64_t> flags = netdev::ReadNumberFile(InterfaceFile(paths, name, "flags"), 16);
    return flags && (*flags & IffUp) && netdev::ReadNumberFile(InterfaceFile(paths, name, "carrier")) == 1;
}

bool AnyInterfaceUpButLoopback(const BackendSystemPaths& paths)
{
    // With the error code, a directory that cannot be opened gives an empty loop, hence false,
    // instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(paths.sysClassNet, ec)) {
        const std::string name = entry.path().filename().string();
        // The name catches lo even when its type is unreadable; the type catches a loopback
        // interface with another name.
        if (name == "lo" || netdev::ReadNumberFile(InterfaceFile(paths, name, "type")) == ArphrdLoopback)
            continue;
        if (IsUp(paths, name))
            return true;
    }
    return false;
}

// A variable that is set but empty counts as not set.
bool Set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

} // namespace

bool ProxyInEnvironment() { return Set("http_proxy") || Set("https_proxy") || Set("HTTP_PROXY") || Set("HTTPS_PROXY"); }

ConnectedStateAnswer DeriveConnectedState(const ConnectedStateFacts& facts)
{
    ConnectedStateAnswer a;
    const ConnectedStateFacts::Connection* connected = nullptr;
    bool dialling = false;
    bool modem = false;
    for (const ConnectedStateFacts::Connection& c : facts.connections) {
        if (c.state == LinkState::Dialling)
            dialling = true;
        if (c.state != LinkState::Connected)
            continue;
        if (!connected)
            connected = &c;
        // Looks at every connected line, not just the first: with a VPN line first and a modem
        // line second, the name comes from the VPN and the modem flag is still set.
        modem = modem || c.deviceType == "modem";
    }
    const bool routed = !facts.defaultRouteInterfaces.empty();
    // A default route is enough to be connected, even with no connected line in the back end.
    a.connected = connected || routed;

    if (modem)
        a.flags |= INTERNET_CONNECTION_MODEM;
    if (routed && facts.defaultRouteOverNonPpp)
        a.flags |= INTERNET_CONNECTION_LAN;
    if (facts.proxyInEnvironment)
        a.flags |= INTERNET_CONNECTION_PROXY;
    if (dialling)
        a.flags |= INTERNET_CONNECTION_MODEM_BUSY;
    if (facts.backendInstalled)
        a.flags |= INTERNET_RAS_INSTALLED;
    // A connected line rules out the offline flag even when no interface reads as up.
    if (!facts.anyInterfaceUpButLoopback && !connected)
        a.flags |= INTERNET_CONNECTION_OFFLINE;
    if (facts.entryCount > 0)
        a.flags |= INTERNET_CONNECTION_CONFIGURED;

    // A connected line's entry name goes before an interface name. With neither, the name stays
    // empty.
    if (connected)
        a.connectionName = connected->entryName;
    else if (routed)
        a.connectionName = facts.defaultRouteInterfaces.front();
    return a;
}

ConnectedStateFacts ReadConnectedStateFacts(RemoteAccessBackend* backend, const BackendSystemPaths& paths)
{
    ConnectedStateFacts facts;
    if (backend) {
        facts.backendInstalled = true;
        std::vector<std::string> names;
        // A failed listing leaves the count at 0, so the configured flag is not set.
        if (backend->entries(names) == 0)
            facts.entryCount = names.size();
        std::vector<BackendConnection> active;
        if (backend->connections(active) == 0)
            for (const BackendConnection& c : active) {
                LinkState state = LinkState::Disconnected;
                // A connection whose state cannot be read is left out, so it can set neither the
                // connected nor the dialling result.
                if (backend->state(c.id, state) == 0)
                    facts.connections.push_back({c.entryName, c.deviceType, state});
            }
    }
    for (const std::string& name : netdev::ReadDefaultRouteInterfaces(paths.procNet)) {
        facts.defaultRouteInterfaces.push_back(name);
        // Stays true once set: default routes through ppp0 and eth0 give true in either order.
        facts.defaultRouteOverNonPpp = facts.defaultRouteOverNonPpp || !IsPpp(paths, name);
    }
    facts.anyInterfaceUpButLoopback = AnyInterfaceUpButLoopback(paths);
    facts.proxyInEnvironment = ProxyInEnvironment();
    return facts;
}

bool SystemConnectedState::InternetGetConnectedState(std::uint32_t& flags)
{
    RemoteAccessBackend* backend = GetRemoteAccessBackend();
    if (InternetConnectedState* own = backend ? backend->internetState() : nullptr)
        return own->InternetGetConnectedState(flags);
    const ConnectedStateAnswer a = DeriveConnectedState(ReadConnectedStateFacts(backend, paths_));
    flags = a.flags;
    return a.connected;
}

bool SystemConnectedState::InternetGetConnectedStateExA(std::uint32_t& flags, std::string& connectionName)
{
    RemoteAccessBackend* backend = GetRemoteAccessBackend();
    if (InternetConnectedState* own = backend ? backend->internetState() : nullptr)
        return own->InternetGetConnectedStateExA(flags, connectionName);
    const ConnectedStateAnswer a = DeriveConnectedState(ReadConnectedStateFacts(backend, paths_));
    flags = a.flags;
    connectionName = a.connectionName;
    return true;
}

InternetConnectedState& SystemInternetState() { return remoteAccess().internals.get<SystemConnectedState>(); }

} // namespace nettal
