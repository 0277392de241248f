/*
 * Answers the sockets library calls from fields the test sets and records versions, lookups and
 * closings.
 */
#include "support/platform/fake_host_resolver.h"

namespace nettal::test {

FakeHostResolver::FakeHostResolver() { hosts["testhost"] = {Ipv4Address{192, 0, 2, 7}}; }

int FakeHostResolver::startup(std::uint16_t requestedVersion, SocketsLibraryData& data)
{
    startups.push_back(requestedVersion);
    // On a forced failure the caller's data stays untouched.
    if (startupResult == 0)
        data = granted;
    return startupResult;
}

int FakeHostResolver::cleanup()
{
    ++cleanups;
    return cleanupResult;
}

int FakeHostResolver::hostName(std::string& name)
{
    if (!localName)
        return -1;
    name = *localName;
    return 0;
}

std::optional<std::vector<Ipv4Address>> FakeHostResolver::hostAddresses(const std::string& name)
{
    lookups.push_back(name);
    // A name listed with an empty vector resolves to no addresses, which differs from the nullopt
    // of an unlisted name.
    const auto found = hosts.find(name);
    if (found == hosts.end())
        return std::nullopt;
    return found->second;
}

} // namespace nettal::test
