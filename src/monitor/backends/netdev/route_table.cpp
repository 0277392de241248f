/*
 * Finds which interfaces carry a usable default route, and at what metric, from the text of the
 * kernel's IPv4 and IPv6 route tables under /proc/net. The parsers work on text alone and the Read
 * functions add the file access, so parsing can be used without the real files. Each table becomes
 * a map from interface name to lowest metric; the two maps are merged the same way, and the
 * interface sets are just the names of those maps.
 */
#include "monitor/backends/netdev/route_table.h"

#include "monitor/backends/netdev/sysfs_reader.h"

#include <algorithm>
#include <vector>

namespace nettal::netdev {

namespace {

constexpr std::uint64_t RouteUp = 0x0001; // RTF_UP
constexpr std::uint64_t RouteReject = 0x0200; // RTF_REJECT: unreachable, prohibit, blackhole

// Runs of blanks count as one separator, so " a  b " gives "a" and "b" and no field is ever empty.
// The fields are views into line and are valid only as long as its text is.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

template <class PerLine>
void ForEachLine(std::string_view text, PerLine&& perLine)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        perLine(text.substr(0, end));
        // The last line may lack a newline and is still handed over. A newline at the very end
        // leaves the text empty and adds no extra line.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

bool AllZero(std::string_view hex)
{
    return std::all_of(hex.begin(), hex.end(), [](char c) { return c == '0'; });
}

bool UsableRoute(std::string_view flagsHex)
{
    const std::optional<std::uint64_t> flags = ParseUnsigned(flagsHex, 16);
    // The value is a bit mask: 0003 has the up bit and passes, 0201 is up but rejecting and does
    // not. Flags that do not parse make the route unusable.
    return flags && (*flags & RouteUp) && !(*flags & RouteReject);
}

// An interface may have several default routes. Metrics 600 and then 100 for one name leave 100,
// whatever their order.
void KeepLowest(std::map<std::string, std::uint32_t>& metrics, std::string_view name, std::uint32_t metric)
{
    const auto [it, inserted] = metrics.emplace(std::string(name), metric);
    if (!inserted)
        it->second = std::min(it->second, metric);
}

std::set<std::string> NamesOf(const std::map<std::string, std::uint32_t>& metrics)
{
    std::set<std::string> names;
    for (const auto& entry : metrics)
        names.insert(entry.first);
    return names;
}

std::uint32_t Metric(std::string_view text, int base)
{
    const std::optional<std::uint64_t> value = ParseUnsigned(text, base);
    // A metric that cannot be parsed or exceeds 32 bits becomes the largest value, so the route
    // still counts but loses to any better one.
    return value && *value <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(*value) : 0xFFFFFFFFu;
}

} // namespace

std::map<std::string, std::uint32_t> DefaultRouteMetricsIpv4(std::string_view procNetRoute)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT, after one header line.
    std::map<std::string, std::uint32_t> metrics;
    bool header = true;
    ForEachLine(procNetRoute, [&](std::string_view line) {
        if (header) {
            header = false;
            return;
        }
        const std::vector<std::string_view> f = SplitFields(line);
        if (f.size() >= 8 && AllZero(f[1]) && AllZero(f[7]) && UsableRoute(f[3]))
            KeepLowest(metrics, f[0], Metric(f[6], 10));
    });
    return metrics;
}

std::map<std::string, std::uint32_t> DefaultRouteMetricsIpv6(std::string_view procNetIpv6Route)
{
    // dest dest_len src src_len next_hop metric refcnt use flags device; no header line; hex.
    std::map<std::string, std::uint32_t> metrics;
    ForEachLine(procNetIpv6Route, [&](std::string_view line) {
        const std::vector<std::string_view> f = SplitFields(line);
        // The prefix length has to be zero as well, since ::/1 also has an all-zero destination.
        // The metric is hexadecimal here, so 00000400 is 1024.
        if (f.size() >= 10 && AllZero(f[0]) && AllZero(f[1]) && UsableRoute(f[8]) && f[9] != "lo")
            KeepLowest(metrics, f[9], Metric(f[5], 16));
    });
    return metrics;
}

std::set<std::string> DefaultRouteInterfacesIpv4(std::string_view procNetRoute)
{
    return NamesOf(DefaultRouteMetricsIpv4(procNetRoute));
}

std::set<std::string> DefaultRouteInterfacesIpv6(std::string_view procNetIpv6Route)
{
    return NamesOf(DefaultRouteMetricsIpv6(procNetIpv6Route));
}

// A table that cannot be read adds nothing, so a host without IPv6 still gets its IPv4 routes, and
// an empty map can mean no default route or no readable table. An interface with metric 100 in
// IPv4 and 1024 in IPv6 ends up with 100.
std::map<std::string, std::uint32_t> ReadDefaultRouteMetrics(const std::string& procNetFolder)
{
    std::map<std::string, std::uint32_t> metrics;
    if (const std::optional<std::string> v4 = ReadSmallFile(procNetFolder + "/route", 1 << 20))
        metrics = DefaultRouteMetricsIpv4(*v4);
    if (const std::optional<std::string> v6 = ReadSmallFile(procNetFolder + "/ipv6_route", 1 << 20))
        for (const auto& [name, metric] : DefaultRouteMetricsIpv6(*v6))
            KeepLowest(metrics, name, metric);
    return metrics;
}

std::set<std::string> ReadDefaultRouteInterfaces(const std::string& procNetFolder)
{
    return NamesOf(ReadDefaultRouteMetrics(procNetFolder));
}

} // namespace nettal::netdev
