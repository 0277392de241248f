/*
 * Turns pppd's pid files into a list of links, holding each file against /proc before it counts.
 * FindRunningLinks drives the rest: ReadPidFile yields the pid and the file's time, IsPppdProcess
 * tests what that pid runs, and WrotePidFile compares the process's start with the file's time.
 * Files that pass are merged by pid, and the peer's name is taken from the process's arguments at
 * the end. Nothing is kept between calls, and a process may end between two steps, so the helpers
 * report a failed read as an empty result instead of stopping the scan.
 */
#include "monitor/backends/pppd/running_links.h"

#include "monitor/backends/netdev/sysfs_reader.h"
#include "platform/small_file.h"

#include <algorithm>
#include <charconv>
#include <dirent.h>
#include <map>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace nettal::pppd {

namespace {

// /proc/PID/comm holds at most 15 bytes of the program's name.
constexpr std::size_t CommLength = 15;
constexpr std::size_t MaxArguments = 64 * 1024;

struct PidFile {
    int pid = 0;
    std::string secondLine;
    std::int64_t mtimeMs = 0;
};

bool ReadPidFile(const std::string& path, PidFile& file)
{
    // A pid file is written by pppd itself: a link in its place is not followed.
    const std::optional<std::string> text = ReadSmallSystemFile(path, 512, LinkRule::Refuse);
    if (!text)
        return false;
    std::optional<PidFileText> parsed = ParsePidFile(*text);
    if (!parsed)
        return false;
    file.pid = parsed->pid;
    file.secondLine = std::move(parsed->secondLine);
    struct stat st {};
    // When stat fails the time stays 0, which reads as 1970: WrotePidFile then turns the file down
    // if it can learn when the process started.
    if (::stat(path.c_str(), &st) == 0)
        file.mtimeMs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return true;
}

bool EndsWith(const std::string& s, const char* suffix)
{
    const std::string t = suffix;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::string BaseName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The boot moment (btime of /proc/stat), in seconds since the epoch.
std::optional<std::int64_t> BootSeconds(const std::string& proc)
{
    const std::optional<std::string> text = netdev::ReadSmallFile(proc + "/stat", 1 << 20);
    if (!text)
        return std::nullopt;
    // The leading newline ties the match to the start of a line, and 7 is the length of the whole
    // pattern, so parsing begins right after the space.
    const std::size_t at = text->find("\nbtime ");
    if (at == std::string::npos)
        return std::nullopt;
    std::int64_t seconds = 0;
    const char* from = text->data() + at + 7;
    const auto [end, ec] = std::from_chars(from, text->data() + text->size(), seconds);
    return ec == std::errc() ? std::optional(seconds) : std::nullopt;
}

// The process wrote the pid file: it started before the file's last change. A pid file older
// than its process names another process that had the pid before (a stale file, a reused pid).
bool WrotePidFile(const std::string& proc, int pid, std::int64_t pidFileMs)
{
    const std::optional<std::string> stat = netdev::ReadSmallFile(proc + '/' + std::to_string(pid) + "/stat", 4096);
    const std::optional<std::int64_t> boot = BootSeconds(proc);
    if (!stat || !boot)
        return true; // not known: the other checks decide
    const std::optional<std::int64_t> started = ProcessStartMs(*stat, *boot, ::sysconf(_SC_CLK_TCK));
    // btime is in whole seconds: a second of slack.
    return !started || pidFileMs + 1000 >= *started;
}

} // namespace

// Adds the ticks since boot to the boot moment, whole seconds and remainder apart. With
// bootSeconds 1000, 100 ticks per second and 12345 in field 22, the result is 1000000 + 123000 +
// 450 = 1123450 ms.
std::optional<std::int64_t> ProcessStartMs(std::string_view statText, std::int64_t bootSeconds, long ticksPerSecond)
{
    // The name (field 2) may hold spaces and parentheses: the fields go on after the last ')'.
    const std::size_t close = statText.rfind(')');
    // The limit on bootSeconds and the one on ticks below keep the sum inside 64 bits: even at one
    // tick per second, 2^53 x 1000 plus 2^40 x 1000 stays under 2^63. The test of ticksPerSecond
    // also catches the -1 of a failed sysconf.
    if (close == std::string_view::npos || ticksPerSecond <= 0 || bootSeconds < 0 || bootSeconds > (1LL << 40))
        return std::nullopt;
    std::string_view rest = statText.substr(close + 1);
    for (int field = 3; field <= 22; ++field) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos)
            return std::nullopt;
        rest = rest.substr(start);
        // A field at the very end has no space after it: find gives npos, and the size is taken
        // instead.
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (field == 22) {
            std::uint64_t ticks = 0;
            const auto [last, ec] = std::from_chars(rest.data(), rest.data() + end, ticks);
            if (ec != std::errc() || last != rest.data() + end || ticks > (std::uint64_t{1} << 53))
                return std::nullopt;
            const auto perSecond = static_cast<std::uint64_t>(ticksPerSecond);
            return bootSeconds * 1000 + static_cast<std::int64_t>(ticks / perSecond) * 1000
                + static_cast<std::int64_t>((ticks % perSecond) * 1000 / perSecond);
        }
        rest = rest.substr(end);
    }
    return std::nullopt;
}

bool IsPppdProcess(const std::string& proc, int pid, const std::string& programName)
{
    const std::string base = proc + '/' + std::to_string(pid);
    const std::optional<std::string> comm = netdev::ReadTrimmedFile(base + "/comm");
    // A name longer than 15 bytes is compared by its first 15 here; the full name is compared
    // below.
    if (!comm || *comm != programName.substr(0, CommLength))
        return false;
    // Fetched before readlink, so that the errno tested below is still the one readlink set.
    const std::vector<std::string> arguments = ProcessArguments(proc, pid);
    char target[4096];
    const ssize_t length = ::readlink((base + "/exe").c_str(), target, sizeof target - 1);
    // Without permission to read the link, the process's own first argument has to do. Any other
    // error, such as a process that has ended, means no.
    if (length < 0)
        return (errno == EACCES || errno == EPERM) && !arguments.empty() && BaseName(arguments[0]) == programName;
    std::string_view exe(target, static_cast<std::size_t>(length));
    constexpr std::string_view Deleted = " (deleted)"; // the program was replaced (an upgrade)
    // "/usr/sbin/pppd (deleted)" becomes "/usr/sbin/pppd". The size test comes first because the
    // subtraction would wrap on a shorter path.
    if (exe.size() > Deleted.size() && exe.substr(exe.size() - Deleted.size()) == Deleted)
        exe.remove_suffix(Deleted.size());
    if (BaseName(exe) == programName)
        return true;
    // A script: the kernel runs its interpreter with the script's path after the interpreter's own.
    return arguments.size() >= 2 && BaseName(arguments[1]) == programName;
}

// from_chars accepts no leading space, but text after the digits on the first line is let through.
// With 4242 and ppp0 on two lines, lineEnd is 4 and secondEnd 9, so the second line is the 4 bytes
// from offset 5.
std::optional<PidFileText> ParsePidFile(std::string_view text)
{
    PidFileText file;
    const std::size_t lineEnd = text.find('\n');
    const std::string_view first = text.substr(0, lineEnd);
    const auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), file.pid);
    if (ec != std::errc() || file.pid <= 0)
        return std::nullopt;
    if (lineEnd != std::string_view::npos) {
        const std::size_t secondEnd = text.find('\n', lineEnd + 1);
        file.secondLine = text.substr(
            lineEnd + 1, secondEnd == std::string_view::npos ? std::string_view::npos : secondEnd - lineEnd - 1);
    }
    return file;
}

// A NUL ends an argument rather than separating two, so the final one adds no empty argument,
// while an empty argument between two others is kept. Text without a final NUL still yields its
// last piece.
std::vector<std::string> SplitArguments(std::string_view cmdline)
{
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < cmdline.size()) {
        std::size_t end = cmdline.find('\0', start);
        if (end == std::string_view::npos)
            end = cmdline.size();
        arguments.emplace_back(cmdline.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

std::vector<std::string> ProcessArguments(const std::string& proc, int pid)
{
    const std::optional<std::string> text =
        netdev::ReadSmallFile(proc + '/' + std::to_string(pid) + "/cmdline", MaxArguments);
    return text ? SplitArguments(*text) : std::vector<std::string>();
}

std::string CalledPeer(const std::vector<std::string>& arguments)
{
    std::string peer;
    // Starts after the program's own name and stops one short of the end, so a `call` with nothing
    // behind it is ignored.
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "call")
            peer = arguments[i + 1];
    return peer;
}

std::vector<RunningLink> FindRunningLinks(const std::vector<std::string>& pidFolders, const std::string& proc,
                                          const std::string& programName)
{
    // What the files of one pid have told so far. readdir gives names in no fixed order, so
    // haveUnitFile stops a link name's file read later from replacing the time of the unit's own
    // file.
    struct Found {
        RunningLink link;
        std::string linkName;
        bool haveUnitFile = false;
    };
    std::map<int, Found> byPid;
    // Remembers the verdict for each pid, since several files may name the same one and the check
    // reads /proc anew. WrotePidFile is not remembered: its answer depends on the time of the file
    // at hand.
    std::map<int, bool> isPppd;
    const auto runsPppd = [&](int pid) {
        const auto known = isPppd.find(pid);
        if (known != isPppd.end())
            return known->second;
        return isPppd[pid] = IsPppdProcess(proc, pid, programName);
    };

    for (const std::string& folder : pidFolders) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            // "ppp" and ".pid" make 7 characters, so a longer name has something between them;
            // "ppp.pid" names no interface.
            if (name.rfind("ppp", 0) != 0 || !EndsWith(name, ".pid") || name.size() <= 7)
                continue;
            PidFile file;
            if (!ReadPidFile(folder + '/' + name, file) || !runsPppd(file.pid)
                || !WrotePidFile(proc, file.pid, file.mtimeMs))
                continue;
            // Reached after the checks because the look-up creates the entry, and each entry
            // becomes a link.
            Found& found = byPid[file.pid];
            found.link.pid = file.pid;
            const std::string stem = name.substr(0, name.size() - 4);
            // If ppp0.pid and ppp-isp.pid both hold 4242, they fill one entry: interface ppp0,
            // link name isp, and the start time of ppp0.pid, in whichever order they are read.
            if (stem.rfind("ppp-", 0) == 0) {
                found.linkName = stem.substr(4);
                if (found.link.interfaceName.empty())
                    found.link.interfaceName = file.secondLine;
                if (!found.haveUnitFile)
                    found.link.startMs = file.mtimeMs;
            } else {
                // The unit's own file: named after the interface, written when it was made.
                found.link.interfaceName = stem;
                found.link.startMs = file.mtimeMs;
                found.haveUnitFile = true;
            }
        }
        ::closedir(dir);
    }

    std::vector<RunningLink> links;
    for (auto& [pid, found] : byPid) {
        RunningLink link = std::move(found.link);
        // If the process has ended since it was checked, its arguments come back empty and the
        // link is still listed, under its link name or interface.
        link.peer = CalledPeer(ProcessArguments(proc, pid));
        if (link.peer.empty())
            link.peer = !found.linkName.empty() ? found.linkName : link.interfaceName;
        links.push_back(std::move(link));
    }
    return links;
}

} // namespace nettal::pppd
