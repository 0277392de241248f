#pragma once

// Small reads of system files (/proc, sysfs, pid files, option files). The file is opened
// without waiting on it and read only when it is a regular file, as /proc and sysfs files are:
// a FIFO or a device planted where such a file belongs is neither waited on nor read.

#include <cstddef>
#include <optional>
#include <string>

namespace nettal {

enum class LinkRule { Follow, Refuse };

// At most maxBytes of the file; nullopt when it cannot be opened or read, or is no regular
// file (with LinkRule::Refuse also when it is a symbolic link).
std::optional<std::string> ReadSmallSystemFile(const std::string& path, std::size_t maxBytes,
                                               LinkRule links = LinkRule::Follow);

} // namespace nettal
