#pragma once

// Small reads of sysfs and /proc files. sysfs attributes are tiny, so one read into a stack
// buffer is enough; numbers are parsed with std::from_chars, never with the C library's
// locale-dependent functions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nettal::netdev {

// The whole file, or nullopt when it cannot be opened or read (absent, EINVAL of a link that
// is down) or is no regular file (sysfs and /proc files are). At most maxBytes are returned.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes = 4096);

// The file's text without its trailing newline and blanks.
std::optional<std::string> ReadTrimmedFile(const std::string& path);

// The decimal (or, with base 16, "0x"-prefixed hex) number that the file holds.
std::optional<std::int64_t> ReadNumberFile(const std::string& path, int base = 10);

// The number ReadNumberFile reads from a file's text: an optional '-', then as ParseUnsigned.
std::optional<std::int64_t> ParseNumber(std::string_view text, int base = 10);

// A leading unsigned decimal number of text, or nullopt when it does not start with one.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text, int base = 10);

} // namespace nettal::netdev
