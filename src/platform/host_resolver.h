#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nettal {

// What opening the sockets library reports: the version it grants (low byte major, high byte
// minor) and how many sockets it supports.
struct SocketsLibraryData {
    std::uint16_t wVersion = 0;
    std::uint16_t iMaxSockets = 0;
};

using Ipv4Address = std::array<std::uint8_t, 4>;

// The sockets library as the host lookup uses it: opened and closed around each lookup, the
// local host name, and the IPv4 addresses of a name. The real one is the system resolver
// with a time limit; tests install a scripted one to force every failure.
class HostResolver {
public:
    virtual ~HostResolver() = default;
    // 0 on success, else an error code; data is filled on success.
    virtual int startup(std::uint16_t requestedVersion, SocketsLibraryData& data) = 0;
    // 0 on success, else an error code.
    virtual int cleanup() = 0;
    // 0 with the name, or -1 (the reason then in lastError()).
    virtual int hostName(std::string& name) = 0;
    virtual int lastError() = 0;
    // The IPv4 addresses of name in the resolver's order; nothing when the name does not
    // resolve or the resolver does not answer in time.
    virtual std::optional<std::vector<Ipv4Address>> hostAddresses(const std::string& name) = 0;
};

} // namespace nettal
