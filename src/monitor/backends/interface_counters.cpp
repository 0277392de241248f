/*
 * Turns an interface's sysfs files into raw counters and into plain facts such as index, up state,
 * tunnel and speed. A caller keeps one ReadInterfaceCounters reading as the start and gives it
 * with a later one to CountersSince, which yields what was carried between them. Nothing is
 * remembered between calls: each reads its files again.
 */
#include "monitor/backends/interface_counters.h"

#include "monitor/backends/netdev/sysfs_reader.h"

namespace nettal {

namespace {

std::string Attribute(const std::string& sysClassNet, const std::string& name, const char* attribute)
{
    std::string path;
    path.reserve(sysClassNet.size() + name.size() + 40);
    path.append(sysClassNet).append(1, '/').append(name).append(1, '/').append(attribute);
    return path;
}

// A counter now at 1500 that started at 1000 gives 500; one now at 200 gives 0, where a plain
// unsigned subtraction would wrap to a huge amount.
std::uint64_t Since(std::uint64_t now, std::uint64_t start) { return now >= start ? now - start : 0; }

} // namespace

bool ReadInterfaceCounters(const std::string& sysClassNet, const std::string& name, LinkCounters& raw)
{
    // A name that is empty or climbs out of the folder names no interface.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    // The slash at the end lets each counter's file name be appended directly.
    const std::string folder = Attribute(sysClassNet, name, "statistics/");
    std::string path;
    const auto counter = [&](const char* file) -> std::optional<std::uint64_t> {
        path.assign(folder).append(file);
        const std::optional<std::int64_t> v = netdev::ReadNumberFile(path);
        // A negative number would become a huge count in the cast below, so it is treated as
        // unreadable.
        if (!v || *v < 0)
            return std::nullopt;
        return static_cast<std::uint64_t>(*v);
    };
    const std::optional<std::uint64_t> rx = counter("rx_bytes");
    const std::optional<std::uint64_t> tx = counter("tx_bytes");
    if (!rx || !tx)
        return false;
    // Written only once both byte counters are known, so a failed read leaves the caller's raw as
    // it was.
    raw = LinkCounters{};
    raw.bytesRcvd = *rx;
    raw.bytesSent = *tx;
    // From here on a file that cannot be read counts as 0 and does not fail the whole read.
    raw.framesRcvd = counter("rx_packets").value_or(0);
    raw.framesSent = counter("tx_packets").value_or(0);
    raw.crcErrors = counter("rx_crc_errors").value_or(0);
    raw.timeoutErrors = counter("tx_aborted_errors").value_or(0);
    raw.alignmentErrors = counter("rx_frame_errors").value_or(0);
    raw.hardwareOverrunErrors = counter("rx_fifo_errors").value_or(0);
    raw.framingErrors = counter("rx_length_errors").value_or(0);
    raw.bufferOverrunErrors = counter("rx_over_errors").value_or(0);
    return true;
}

LinkCounters CountersSince(const LinkCounters& now, const LinkCounters& start)
{
    LinkCounters c;
    c.bytesSent = Since(now.bytesSent, start.bytesSent);
    c.bytesRcvd = Since(now.bytesRcvd, start.bytesRcvd);
    c.framesSent = Since(now.framesSent, start.framesSent);
    c.framesRcvd = Since(now.framesRcvd, start.framesRcvd);
    c.crcErrors = Since(now.crcErrors, start.crcErrors);
    c.timeoutErrors = Since(now.timeoutErrors, start.timeoutErrors);
    c.alignmentErrors = Since(now.alignmentErrors, start.alignmentErrors);
    c.hardwareOverrunErrors = Since(now.hardwareOverrunErrors, start.hardwareOverrunErrors);
    c.framingErrors = Since(now.framingErrors, start.framingErrors);
    c.bufferOverrunErrors = Since(now.bufferOverrunErrors, start.bufferOverrunErrors);
    return c;
}

std::optional<int> InterfaceIndex(const std::string& sysClassNet, const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return std::nullopt;
    const std::optional<std::int64_t> index = netdev::ReadNumberFile(Attribute(sysClassNet, name, "ifindex"));
    // Index 0 is refused too, which leaves 0 free to mean "no link" in the link graph.
    if (!index || *index <= 0)
        return std::nullopt;
    return static_cast<int>(*index);
}

bool InterfaceIsUp(const std::string& sysClassNet, const std::string& name)
{
    constexpr std::int64_t InterfaceUpFlag = 0x1; // IFF_UP
    // The file holds hexadecimal: 0x1003 has bit 0x1 set and so is up, 0x1002 is not. Unreadable
    // flags mean not up.
    const std::optional<std::int64_t> flags = netdev::ReadNumberFile(Attribute(sysClassNet, name, "flags"), 16);
    return flags && (*flags & InterfaceUpFlag);
}

bool IsTunnelDeviceType(unsigned type)
{
    switch (type) {
    case 768: // ipip
    case 769: // ip6tnl
    case 776: // sit
    case 778: // ipgre
    case 823: // ip6gre
    case 65534: return true; // tun, wireguard
    default: return false;
    }
}

bool InterfaceIsTunnel(const std::string& sysClassNet, const std::string& name)
{
    // This also applies the name check, which the two reads below do not make themselves.
    if (!InterfaceIndex(sysClassNet, name))
        return false;
    // Without a readable type, 1 (Ethernet) is assumed, which is no tunnel type. A tap device
    // reports 1 as well, so tun_flags has to decide for it.
    const std::int64_t type = netdev::ReadNumberFile(Attribute(sysClassNet, name, "type")).value_or(1);
    return IsTunnelDeviceType(static_cast<unsigned>(type))
        || netdev::ReadSmallFile(Attribute(sysClassNet, name, "tun_flags")).has_value();
}

std::uint64_t InterfaceBitsPerSecond(const std::string& sysClassNet, const std::string& name)
{
    // A link that is down (or a virtual one) answers EINVAL or -1: speed unknown.
    const std::int64_t mbits = netdev::ReadNumberFile(Attribute(sysClassNet, name, "speed")).value_or(0);
    // Widened before multiplying: 10000 Mbit/s gives 10,000,000,000, more than 32 bits hold.
    return mbits > 0 ? static_cast<std::uint64_t>(mbits) * 1000000u : 0;
}

} // namespace nettal
