/*
 * Gathers a regular file chunk by chunk through one descriptor; a read error drops what was
 * gathered.
 */
#include "platform/small_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nettal {

std::optional<std::string> ReadSmallSystemFile(const std::string& path, std::size_t maxBytes, LinkRule links)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == LinkRule::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    // Asked of the open descriptor, so the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    bool failed = false;
    // Files in /proc usually report size 0, so the end is known only by a read of 0 bytes.
    while (text.size() < maxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    // The last chunk can overshoot: with a limit of 5000, two full reads give 8192 bytes, cut to
    // 5000.
    if (text.size() > maxBytes)
        text.resize(maxBytes);
    return text;
}

} // namespace nettal
