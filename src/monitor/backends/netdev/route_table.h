#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace nettal::netdev {

// The interfaces that carry a usable default route (up, not a reject/unreachable route), from
// the texts of /proc/net/route (IPv4) and /proc/net/ipv6_route (IPv6).
std::set<std::string> DefaultRouteInterfacesIpv4(std::string_view procNetRoute);
std::set<std::string> DefaultRouteInterfacesIpv6(std::string_view procNetIpv6Route);

// The same with each interface's lowest default-route metric.
std::map<std::string, std::uint32_t> DefaultRouteMetricsIpv4(std::string_view procNetRoute);
std::map<std::string, std::uint32_t> DefaultRouteMetricsIpv6(std::string_view procNetIpv6Route);

// Both files read from procNetFolder (normally /proc/net, per network namespace); a missing
// file contributes nothing. An interface with IPv4 and IPv6 default routes has the lower metric.
std::map<std::string, std::uint32_t> ReadDefaultRouteMetrics(const std::string& procNetFolder);
std::set<std::string> ReadDefaultRouteInterfaces(const std::string& procNetFolder);

} // namespace nettal::netdev
