#pragma once

// The pppd links running on this machine, whoever started them (this program, `pon NAME`, a
// boot script), found from pppd's own run files and the processes' arguments.
//
// pppd writes IFNAME.pid (pppN.pid) with its pid once the unit exists, and with `linkname
// NAME` also ppp-NAME.pid: its pid, then the interface. Both stand in /run (also reached as
// /var/run). A file whose process is gone or is not pppd (a stale file, a reused pid) is no
// link: the process must run a pppd program (see IsPppdProcess) and be older than its pid
// file, which it wrote. The peer is the NAME after `call` in the process's arguments (/proc/PID/cmdline),
// else the link name, else the interface.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nettal::pppd {

struct RunningLink {
    int pid = 0;
    std::string peer;
    std::string interfaceName; // empty until pppd has a unit
    std::int64_t startMs = 0; // when pppd wrote its pid file (ms since the epoch)
};

// programName: the name pppd runs under (its /proc/PID/comm, cut to 15 bytes there). Links
// are in pid order, each once however many folders and files name it.
std::vector<RunningLink> FindRunningLinks(const std::vector<std::string>& pidFolders, const std::string& proc,
                                          const std::string& programName);

// A pid file's text: the pid on its first line, and the line after it (the interface, in a
// link name's file). nullopt when the first line is no positive pid.
struct PidFileText {
    int pid = 0;
    std::string secondLine;
};
std::optional<PidFileText> ParsePidFile(std::string_view text);

// The NUL-separated arguments of a /proc/PID/cmdline text.
std::vector<std::string> SplitArguments(std::string_view cmdline);

// True when the process runs the program named programName: /proc/PID/exe names it, or
// exe names an interpreter whose script (the first argument after it) is named so, or exe
// cannot be read (another user's process) and the first argument names it. A process that
// only renamed itself (prctl PR_SET_NAME, which sets /proc/PID/comm) is none.
bool IsPppdProcess(const std::string& proc, int pid, const std::string& programName);

// When the process started, in ms since the epoch, from field 22 of statText (/proc/PID/stat:
// clock ticks after boot), bootSeconds (btime of /proc/stat) and ticksPerSecond; nullopt when
// the text is no stat line.
std::optional<std::int64_t> ProcessStartMs(std::string_view statText, std::int64_t bootSeconds, long ticksPerSecond);

// The arguments of a process (empty when it is gone or cannot be read).
std::vector<std::string> ProcessArguments(const std::string& proc, int pid);

// The peer a pppd was called with: the argument after the last `call`, or empty.
std::string CalledPeer(const std::vector<std::string>& arguments);

} // namespace nettal::pppd
