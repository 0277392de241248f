#pragma once

// Every interface of this network namespace in one rtnetlink round trip: RTM_GETLINK as a
// dump gives each link's index, name, flags, operational state and 64-bit counters. The sysfs
// files give the same figures, but at one open/read/close per value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct nlmsghdr;

namespace nettal::netdev {

struct KernelLinkCounters {
    std::uint64_t rxBytes = 0;
    std::uint64_t txBytes = 0;
    std::uint64_t rxPackets = 0;
    std::uint64_t txPackets = 0;
    std::uint64_t rxErrors = 0;
    std::uint64_t txErrors = 0;
    std::uint64_t rxCrcErrors = 0;
    std::uint64_t txAbortedErrors = 0;
    std::uint64_t rxFrameErrors = 0;
    std::uint64_t rxFifoErrors = 0;
    std::uint64_t rxLengthErrors = 0;
    std::uint64_t rxOverErrors = 0;
};

struct KernelLink {
    int index = 0;
    std::string name;
    unsigned flags = 0; // IFF_* of the link
    unsigned type = 0; // ARPHRD_* device type
    std::uint8_t operState = 0; // IF_OPER_*
    std::optional<std::uint8_t> carrier;
    std::optional<std::uint32_t> carrierUpCount;
    std::string kind; // the link kind ("veth", "wireguard", ...), empty when none
    // The link it sends through (IFLA_LINK: a vlan's or macvlan's parent, a tunnel's bound
    // carrier), 0 when none in this namespace; a veth's IFLA_LINK is its peer, no lower link.
    int lowerIndex = 0;
    int masterIndex = 0; // its bridge or bond (IFLA_MASTER), 0 when none
    bool hasCounters = false;
    KernelLinkCounters counters;
};

// True for a link kind (IFLA_INFO_KIND, or DEVTYPE of the link's uevent) that wraps what it
// carries into packets sent over another link: tun and tap, WireGuard, VXLAN, GRE and their kin.
// Its traffic also crosses that carrier, so counting both would count it twice.
bool IsEncapsulationKind(std::string_view kind);

// One RTM_NEWLINK message of a dump or an announcement, its length within what was received;
// nullopt when it is too short to name a link.
std::optional<KernelLink> ParseLinkMessage(const nlmsghdr* header);

// One RTM_NEWLINK or RTM_DELLINK message of size bytes, nullopt when it is none or cut short.
std::optional<KernelLink> ParseKernelLink(const void* message, std::size_t size);

// All links, in the kernel's order (by index), or nullopt with errno-style text in error.
std::optional<std::vector<KernelLink>> DumpKernelLinks(std::string& error);

// Only the 64-bit counters of every link (RTM_GETSTATS), by index: a fifth of the full dump's
// cost per link. False with errno-style text in error.
bool DumpKernelLinkCounters(std::vector<std::pair<int, KernelLinkCounters>>& counters, std::string& error);

// Tells whether any link was added, removed or changed its flags, state or carrier since the
// last question, from the kernel's link notifications. Counters change without notice.
class KernelLinkWatch {
public:
    KernelLinkWatch();
    ~KernelLinkWatch();
    KernelLinkWatch(const KernelLinkWatch&) = delete;
    KernelLinkWatch& operator=(const KernelLinkWatch&) = delete;

    // True after a notification, a lost one (full socket buffer) or without a watch at all.
    bool changed();

private:
    int fd_ = -1;
};

} // namespace nettal::netdev
