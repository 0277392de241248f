#pragma once

#include "platform/host_resolver.h"

#include <chrono>

namespace nettal {

// The non-loopback IPv4 addresses of the interfaces that are up, in interface order.
std::vector<Ipv4Address> InterfaceAddresses();

// What a host name's lookup yields on Linux: the resolved addresses, or the interface
// addresses when the name resolves only to loopback ones (Debian maps the host name to
// 127.0.1.1) and the machine has any.
std::vector<Ipv4Address> PreferInterfaceAddresses(const std::vector<Ipv4Address>& resolved,
                                                  const std::vector<Ipv4Address>& interfaces);

// The system's resolver (gethostname, getaddrinfo for IPv4) with a time limit on each lookup,
// so a dead name server cannot hold the user interface for long. The sockets library needs
// no opening on Linux: startup grants version 1.1 and cleanup always succeeds.
class SystemHostResolver final : public HostResolver {
public:
    enum class Lookup { Resolved, NotFound, TimedOut };

    explicit SystemHostResolver(std::chrono::milliseconds limit = std::chrono::seconds(2));

    int startup(std::uint16_t requestedVersion, SocketsLibraryData& data) override;
    int cleanup() override;
    int hostName(std::string& name) override;
    int lastError() override;
    std::optional<std::vector<Ipv4Address>> hostAddresses(const std::string& name) override;

    // How the last lookup of hostAddresses ended.
    Lookup lastLookup() const { return lastLookup_; }

private:
    std::chrono::milliseconds limit_;
    int lastError_ = 0;
    Lookup lastLookup_ = Lookup::NotFound;
};

} // namespace nettal
