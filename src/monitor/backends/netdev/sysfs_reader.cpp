/*
 * Turns the text of small system files into strings and integers. ReadNumberFile hands what it
 * read to ParseNumber, which takes off the sign and leaves the digits to ParseUnsigned. A failure
 * at any step comes back as nullopt, and no state is kept between calls.
 */
#include "monitor/backends/netdev/sysfs_reader.h"

#include "platform/small_file.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace nettal::netdev {

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes)
{
    return ReadSmallSystemFile(path, maxBytes);
}

std::optional<std::string> ReadTrimmedFile(const std::string& path)
{
    std::optional<std::string> text = ReadSmallFile(path);
    if (!text)
        return std::nullopt;
    // A file of blanks only ends as an empty string, not nullopt.
    while (!text->empty() && (text->back() == '\n' || text->back() == ' ' || text->back() == '\t'))
        text->pop_back();
    return text;
}

std::optional<std::uint64_t> ParseUnsigned(std::string_view text, int base)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // std::from_chars takes no "0x" itself: "0x1f" would stop at the x and give 0.
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Text after the digits is ignored, so "1500\n" gives 1500; a value beyond 64 bits sets ec.
    if (ec != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> ReadNumberFile(const std::string& path, int base)
{
    // Large enough for any number; a read of the whole 4 KiB page is not needed.
    const std::optional<std::string> text = ReadSmallFile(path, 64);
    if (!text)
        return std::nullopt;
    return ParseNumber(*text, base);
}

std::optional<std::int64_t> ParseNumber(std::string_view view, int base)
{
    bool negative = false;
    // The sign must come first: " -5" fails, as ParseUnsigned skips the blank and then meets the
    // '-'.
    if (!view.empty() && view.front() == '-') {
        negative = true;
        view.remove_prefix(1);
    }
    const std::optional<std::uint64_t> value = ParseUnsigned(view, base);
    if (!value)
        return std::nullopt;
    // Beyond the range of the result it is no number, not one of the other sign.
    constexpr auto Largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (*value > Largest + (negative ? 1 : 0))
        return std::nullopt;
    // The magnitude of the minimum, 9223372036854775808, does not fit the signed type, so it
    // cannot be cast and negated.
    if (negative)
        return *value == Largest + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(*value);
    return static_cast<std::int64_t>(*value);
}

} // namespace nettal::netdev
