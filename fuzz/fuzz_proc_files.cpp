// The readers of /proc and sysfs texts on any bytes: a process's stat line, the numbers of
// sysfs attributes and the route tables of /proc/net. They never fail; a number read is the
// number written, and a stat line read gives the fields it was made of.

#include "fuzz_require.h"
#include "monitor/backends/netdev/route_table.h"
#include "monitor/backends/netdev/sysfs_reader.h"
#include "platform/proc_stat.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using nettal::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));

    if (const std::optional<nettal::ProcStat> stat = nettal::ParseProcStat(bytes))
        Require(stat->start >= 0);
    // The input as the process name in a stat line of its own: the fields after it still read.
    QByteArray line = QByteArrayLiteral("1234 (");
    line.append(bytes).append(") Z 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 987654 19\n");
    const std::optional<nettal::ProcStat> named = nettal::ParseProcStat(line);
    Require(named && named->state == 'Z' && named->start == 987654);

    for (const int base : {10, 16}) {
        (void)nettal::netdev::ParseUnsigned(text, base);
        // Only a minus makes a number negative: one past the range is no number.
        if (const std::optional<std::int64_t> number = nettal::netdev::ParseNumber(text, base))
            Require(*number >= 0 || text.front() == '-');
    }
    if (size >= 8) {
        std::int64_t number = 0;
        for (std::size_t i = 0; i < 8; ++i)
            number = static_cast<std::int64_t>(static_cast<std::uint64_t>(number) << 8 | data[i]);
        Require(nettal::netdev::ParseNumber(std::to_string(number) + "\n") == number);
    }

    (void)nettal::netdev::DefaultRouteMetricsIpv4(text);
    (void)nettal::netdev::DefaultRouteMetricsIpv6(text);
    return 0;
}
