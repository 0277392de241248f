#pragma once

#include <set>
#include <string>
#include <string_view>

namespace nettal::netdev {

// The interfaces that carry a usable default route (up, not a reject/unreachable route), from
// the texts of /proc/net/route (IPv4) and /proc/net/ipv6_route (IPv6).
std::set<std::string> DefaultRouteInterfacesIpv4(std::string_view procNetRoute);
std::set<std::string> DefaultRouteInterfacesIpv6(std::string_view procNetIpv6Route);

// Both files read from procNetFolder (normally /proc/net, per network namespace); a missing
// file contributes nothing.
std::set<std::string> ReadDefaultRouteInterfaces(const std::string& procNetFolder);

} // namespace nettal::netdev
