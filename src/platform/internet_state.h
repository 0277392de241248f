#pragma once

#include <cstdint>
#include <string>

namespace nettal {

// The flags of the Internet connected state.
constexpr std::uint32_t INTERNET_CONNECTION_MODEM = 0x01;
constexpr std::uint32_t INTERNET_CONNECTION_LAN = 0x02;
constexpr std::uint32_t INTERNET_CONNECTION_PROXY = 0x04;
constexpr std::uint32_t INTERNET_CONNECTION_MODEM_BUSY = 0x08;
constexpr std::uint32_t INTERNET_RAS_INSTALLED = 0x10;
constexpr std::uint32_t INTERNET_CONNECTION_OFFLINE = 0x20;
constexpr std::uint32_t INTERNET_CONNECTION_CONFIGURED = 0x40;

// Whether and how the machine is connected to the Internet. The program installs the form
// that suits the system (NetworkManager's where it runs, else one derived from the
// remote-access back end and the interfaces); tests install a scripted one.
class InternetConnectedState {
public:
    virtual ~InternetConnectedState() = default;
    // True when the machine is connected; flags receives the INTERNET_ flags above.
    virtual bool InternetGetConnectedState(std::uint32_t& flags) = 0;
    // True when the state could be asked; flags as above and the name of the connection that
    // leads to the Internet (may be empty). On false neither is meaningful.
    virtual bool InternetGetConnectedStateExA(std::uint32_t& flags, std::string& connectionName) = 0;
};

} // namespace nettal
