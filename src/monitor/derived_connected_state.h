#pragma once

// The Internet connected state where no service tells it (no NetworkManager): derived from
// the remote-access back end, the default routes and the interfaces.

#include "monitor/backends/backend.h"
#include "monitor/backends/backend_factory.h"
#include "platform/internet_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nettal {

// What the state is derived from.
struct ConnectedStateFacts {
    struct Connection {
        std::string entryName;
        std::string deviceType;
        LinkState state = LinkState::Disconnected;
    };
    bool backendInstalled = false;
    std::size_t entryCount = 0;
    std::vector<Connection> connections;
    // The interfaces that carry a default route, in name order.
    std::vector<std::string> defaultRouteInterfaces;
    // A default route leaves through an interface that is not a PPP link.
    bool defaultRouteOverNonPpp = false;
    bool anyInterfaceUpButLoopback = false;
    bool proxyInEnvironment = false;
};

struct ConnectedStateAnswer {
    bool connected = false;
    std::uint32_t flags = 0;
    std::string connectionName;
};

ConnectedStateAnswer DeriveConnectedState(const ConnectedStateFacts& facts);

// The facts as the system shows them now. backend may be null (none installed).
ConnectedStateFacts ReadConnectedStateFacts(RemoteAccessBackend* backend, const BackendSystemPaths& paths);

// True when http_proxy or https_proxy (either case) holds a value.
bool ProxyInEnvironment();

// The form the program installs: the installed back end's own form when it has one
// (NetworkManager), else the state derived from the facts above.
class SystemConnectedState final : public InternetConnectedState {
public:
    explicit SystemConnectedState(BackendSystemPaths paths = {}) : paths_(std::move(paths)) {}
    bool InternetGetConnectedState(std::uint32_t& flags) override;
    bool InternetGetConnectedStateExA(std::uint32_t& flags, std::string& connectionName) override;

private:
    BackendSystemPaths paths_;
};

// The program's one SystemConnectedState.
InternetConnectedState& SystemInternetState();

} // namespace nettal
