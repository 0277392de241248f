#include "monitor/backends/netdev/sysfs_reader.h"

#include <gtest/gtest.h>

#include <limits>

namespace nettal::test {
namespace {

// The numbers of sysfs attributes: one beyond the range of the result is no number rather
// than one of the other sign (a counter read as negative), and the lowest reads exactly.
TEST(SysfsReader, ANumberReadsAsWrittenAndOneBeyondTheRangeIsNone)
{
    constexpr std::int64_t Lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t Highest = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* text;
        int base;
        std::optional<std::int64_t> number;
    } cases[] = {
        {"42\n", 10, 42},
        {"-12\n", 10, -12},
        {"0x1003\n", 16, 0x1003},
        {"9223372036854775807\n", 10, Highest},
        {"-9223372036854775808\n", 10, Lowest},
        {"9223372036854775808\n", 10, std::nullopt},
        {"18446744073709551615\n", 10, std::nullopt},
        {"-9223372036854775809\n", 10, std::nullopt},
        {"0xffffffffffffffff\n", 16, std::nullopt},
        {"up\n", 10, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(netdev::ParseNumber(c.text, c.base), c.number) << c.text;
}

} // namespace
} // namespace nettal::test
