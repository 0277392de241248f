#pragma once

// The kernel's view of one network interface in sysfs, for the back ends that count an
// interface that another service (NetworkManager, pppd) brings up.

#include "monitor/backends/backend.h"

#include <optional>
#include <string>

namespace nettal {

// The raw counters of <sysClassNet>/<name>/statistics (bytes, frames, the error counters);
// false when the interface or its byte counters cannot be read.
bool ReadInterfaceCounters(const std::string& sysClassNet, const std::string& name, LinkCounters& raw);

// now - start per counter, 0 where the kernel's counter went back (an interface made anew).
// Speed, compression and duration are left 0.
LinkCounters CountersSince(const LinkCounters& now, const LinkCounters& start);

// The interface's index, nullopt when it does not exist.
std::optional<int> InterfaceIndex(const std::string& sysClassNet, const std::string& name);

// Whether the interface is administratively up (IFF_UP).
bool InterfaceIsUp(const std::string& sysClassNet, const std::string& name);

// ARPHRD_* types of tunnels (ipip, ip6tnl, sit, gre, ip6gre) and of tun and WireGuard (none).
bool IsTunnelDeviceType(unsigned type);

// A tunnel by its device type, or a tun/tap device (it has tun_flags).
bool InterfaceIsTunnel(const std::string& sysClassNet, const std::string& name);

// `speed` (Mbit/s) x 1e6; 0 when the kernel does not know it.
std::uint64_t InterfaceBitsPerSecond(const std::string& sysClassNet, const std::string& name);

} // namespace nettal
