/*
 * Decides which names in a peers folder count as peers, for listing them all and for looking up
 * one. Both ways apply the same name test and file test, and nothing is cached, so a file added or
 * removed shows at the next call.
 */
#include "monitor/backends/pppd/peer_names.h"

#include "platform/small_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sstream>
#include <sys/stat.h>

namespace nettal::pppd {

namespace {

bool PortableNameCharacter(char c)
{
    // Explicit ranges, unlike isalnum, do not vary with the locale.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
        || c == '-';
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool IsUsablePeerName(const std::string& name)
{
    // The empty test must precede front(). Refusing a leading dot also drops the folder's "." and
    // ".." entries.
    if (name.empty() || name.size() > 255 || name.front() == '.' || name.front() == '-')
        return false;
    return std::all_of(name.begin(), name.end(), PortableNameCharacter);
}

std::vector<std::string> ListPeers(const std::string& peersFolder, std::string& error)
{
    error.clear();
    std::vector<std::string> names;
    DIR* dir = ::opendir(peersFolder.c_str());
    if (!dir) {
        error = peersFolder + " cannot be read (" + std::strerror(errno) + ")";
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (IsUsablePeerName(name) && IsRegularFile(peersFolder + '/' + name))
            names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; this one is bytewise, so "Zeta" precedes "alpha".
    std::sort(names.begin(), names.end());
    return names;
}

bool IsUnconfiguredSample(const std::string& peerFile)
{
    // Option files are small; a few hundred lines are plenty to find the placeholder. Read
    // without waiting on what stands there: a FIFO is no option file.
    std::istringstream in(ReadSmallSystemFile(peerFile, 256 * 1024).value_or(std::string()));
    std::string line;
    for (int n = 0; n < 1000 && std::getline(in, line); ++n) {
        const auto first = line.find_first_not_of(" \t");
        // A placeholder in a "#" line does not count. An unreadable file yields no lines, hence
        // false.
        if (first != std::string::npos && line[first] != '#' && line.find("********") != std::string::npos)
            return true;
    }
    return false;
}

bool HasPeer(const std::string& peersFolder, const std::string& name)
{
    // The name test runs first, so "../x" is never joined to the folder.
    return IsUsablePeerName(name) && IsRegularFile(peersFolder + '/' + name);
}

} // namespace nettal::pppd
