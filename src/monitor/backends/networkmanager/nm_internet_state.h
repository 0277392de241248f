#pragma once

// The Internet connected state as NetworkManager tells it.
//
// connected = State 70 (connected globally); LAN or modem from the primary connection's type;
// proxy from the primary profile's proxy setting (automatic) or the environment; RAS =
// NetworkManager runs; configured = at least one profile; offline = networking disabled or
// asleep; modem busy = a modem connection being activated; name = the primary connection's
// Id. All from the reader's snapshot (nm_reader.h): asking never waits for NetworkManager.

#include "platform/internet_state.h"

#include <cstdint>
#include <string>

namespace nettal {
class NetworkManagerBackend;
}

namespace nettal::nm {

class InternetState final : public InternetConnectedState {
public:
    explicit InternetState(NetworkManagerBackend& backend) : backend_(backend) {}
    bool InternetGetConnectedState(std::uint32_t& flags) override;
    bool InternetGetConnectedStateExA(std::uint32_t& flags, std::string& connectionName) override;

private:
    void update();

    NetworkManagerBackend& backend_;
    bool connected_ = false;
    std::uint32_t flags_ = 0;
    std::string name_;
};

} // namespace nettal::nm
