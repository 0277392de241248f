// The start time read from a /proc/PID/stat line, on any bytes: it never fails, and a start
// it gives lies at or after the boot moment.

#include "monitor/backends/pppd/running_links.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const long ticks = 1 + data[0] % 1000;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    constexpr std::int64_t Boot = 1700000000;
    const auto start = nettal::pppd::ProcessStartMs(text, Boot, ticks);
    if (start && *start < Boot * 1000)
        std::abort();
    return 0;
}
