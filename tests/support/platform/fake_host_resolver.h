#pragma once

#include "platform/host_resolver.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nettal::test {

// A sockets library whose every answer is set by the test. By default it opens as 1.1 with
// 100 sockets, the host is "testhost" with the address 192.0.2.7, and closing succeeds.
class FakeHostResolver final : public HostResolver {
public:
    FakeHostResolver();

    int startup(std::uint16_t requestedVersion, SocketsLibraryData& data) override;
    int cleanup() override;
    int hostName(std::string& name) override;
    int lastError() override { return error; }
    std::optional<std::vector<Ipv4Address>> hostAddresses(const std::string& name) override;

    int startupResult = 0;
    SocketsLibraryData granted{0x0101, 100};
    int cleanupResult = 0;
    // nullopt: gethostname fails with `error`.
    std::optional<std::string> localName = std::string("testhost");
    int error = 0;
    // The addresses of each name; a name not listed does not resolve (or times out).
    std::map<std::string, std::vector<Ipv4Address>> hosts;

    std::vector<std::uint16_t> startups;
    int cleanups = 0;
    std::vector<std::string> lookups;
};

} // namespace nettal::test
