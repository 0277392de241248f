#include "monitor/backends/pppd/pppd_backend.h"

#include "monitor/backends/interface_counters.h"
#include "monitor/backends/netdev/sysfs_reader.h"
#include "monitor/backends/pppd/peer_names.h"
#include "monitor/backends/pppd/pppd_exit_status.h"
#include "monitor/backends/pppd/program_run.h"
#include "monitor/ras/ras_error_codes.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <thread>

namespace nettal {

namespace {

constexpr int ErrorCannotFindEntry = ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
constexpr int ErrorInvalidHandle = ras::ERROR_INVALID_PORT_HANDLE;
// Once pppd has detached, the pid file names the interface; give it a moment in case not yet.
constexpr int LinkAppearsWithinMs = 2000;
// /proc/PID/comm holds at most 15 bytes of the program's name.
constexpr std::size_t CommLength = 15;

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::uint32_t MakeId(const std::string& peer, int pid, int ifindex)
{
    // FNV-1a: stable across runs of the program, unlike std::hash.
    std::uint32_t h = 2166136261u;
    const auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 16777619u;
    };
    for (const char c : peer)
        mix(static_cast<unsigned char>(c));
    for (int shift = 0; shift < 32; shift += 8) {
        mix(static_cast<unsigned char>(static_cast<unsigned>(pid) >> shift));
        mix(static_cast<unsigned char>(static_cast<unsigned>(ifindex) >> shift));
    }
    // Positive as a signed 32-bit number too: callers take a handle above 0 as a real one.
    const std::uint32_t id = h & 0x7FFFFFFFu;
    return id != 0 ? id : 1;
}

int MapStartError(int err)
{
    if (err == ENOENT || err == ENOTDIR)
        return static_cast<int>(ras::ERROR_RASMAN_CANNOT_INITIALIZE); // pppd is not installed
    if (err == EACCES || err == EPERM)
        return static_cast<int>(ras::ERROR_PERMISSION_DENIED); // e.g. not in group dip
    return err;
}

} // namespace

PppdBackend::PppdBackend(PppdPaths paths, int dialTimeLimitMs)
    : paths_(std::move(paths)), dialTimeLimitMs_(dialTimeLimitMs)
{
}

bool PppdBackend::CanStart(const PppdPaths& paths, std::string& reason)
{
    std::string error;
    const std::vector<std::string> peers = pppd::ListPeers(paths.peersFolder, error);
    if (std::any_of(peers.begin(), peers.end(), [&](const std::string& peer) {
            return !pppd::IsUnconfiguredSample(paths.peersFolder + '/' + peer);
        }))
        return true;
    if (!error.empty())
        reason = error;
    else if (peers.empty())
        reason = paths.peersFolder + " holds no usable peer";
    else
        reason = paths.peersFolder + " holds only the unconfigured sample peer";
    return false;
}

bool PppdBackend::isPppd(int pid) const
{
    if (pid <= 0)
        return false;
    const std::optional<std::string> comm = netdev::ReadTrimmedFile(paths_.proc + '/' + std::to_string(pid) + "/comm");
    return comm && *comm == BaseName(paths_.program).substr(0, CommLength);
}

bool PppdBackend::readLink(const std::string& peer, Link& link) const
{
    const std::string pidFile = paths_.pidFolder + "/ppp-" + peer + ".pid";
    const std::optional<std::string> text = netdev::ReadSmallFile(pidFile, 256);
    if (!text)
        return false;
    const std::size_t lineEnd = text->find('\n');
    const std::string first = text->substr(0, lineEnd);
    int pid = 0;
    const auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), pid);
    if (ec != std::errc() || pid <= 0 || !isPppd(pid))
        return false;
    link = Link{};
    link.peer = peer;
    link.pid = pid;
    if (lineEnd != std::string::npos) {
        const std::size_t secondEnd = text->find('\n', lineEnd + 1);
        link.interfaceName =
            text->substr(lineEnd + 1, secondEnd == std::string::npos ? std::string::npos : secondEnd - lineEnd - 1);
    }
    struct stat st {};
    if (::stat(pidFile.c_str(), &st) == 0)
        link.startMs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    const std::optional<int> ifindex = InterfaceIndex(paths_.sysClassNet, link.interfaceName);
    link.connected = ifindex && InterfaceIsUp(paths_.sysClassNet, link.interfaceName);
    link.id = MakeId(peer, pid, link.connected ? *ifindex : 0);
    return true;
}

std::vector<PppdBackend::Link> PppdBackend::scan() const
{
    std::vector<Link> found;
    std::string error;
    for (const std::string& peer : pppd::ListPeers(paths_.peersFolder, error)) {
        Link link;
        if (readLink(peer, link))
            found.push_back(std::move(link));
    }
    return found;
}

const PppdBackend::Link* PppdBackend::find(std::uint32_t id)
{
    const auto inCache = [&]() -> const Link* {
        const auto it = std::find_if(links_.begin(), links_.end(), [&](const Link& l) { return l.id == id; });
        return it != links_.end() ? &*it : nullptr;
    };
    if (const Link* link = inCache())
        return link;
    links_ = scan();
    return inCache();
}

int PppdBackend::entries(std::vector<std::string>& names)
{
    std::string error;
    names = pppd::ListPeers(paths_.peersFolder, error);
    return 0;
}

int PppdBackend::connections(std::vector<BackendConnection>& active)
{
    active.clear();
    links_ = scan();
    for (const Link& link : links_)
        active.push_back({link.id, link.peer, "modem", link.interfaceName.empty() ? link.peer : link.interfaceName});
    return 0;
}

int PppdBackend::state(std::uint32_t id, LinkState& state)
{
    state = LinkState::Disconnected;
    const Link* cached = find(id);
    if (!cached)
        return 0;
    // The link as it is now: pppd may have ended or the interface gone since the scan.
    Link now;
    if (!readLink(cached->peer, now) || now.id != id)
        return 0;
    state = now.connected ? LinkState::Connected : LinkState::Dialling;
    return 0;
}

int PppdBackend::statistics(std::uint32_t id, LinkCounters& counters)
{
    const Link* link = find(id);
    LinkCounters raw;
    if (!link || !link->connected || !ReadInterfaceCounters(paths_.sysClassNet, link->interfaceName, raw))
        return ErrorInvalidHandle;
    counters = raw;
    counters.bitsPerSecond = InterfaceBitsPerSecond(paths_.sysClassNet, link->interfaceName);
    const std::int64_t since = QDateTime::currentMSecsSinceEpoch() - link->startMs;
    counters.connectDurationMs = since > 0 ? static_cast<std::uint64_t>(since) : 0;
    return 0;
}

int PppdBackend::dialParams(const std::string& entry, DialCredentials& credentials)
{
    // pppd reads its secrets itself (pap-secrets, chap-secrets); nothing is handed over.
    credentials = DialCredentials{};
    return pppd::HasPeer(paths_.peersFolder, entry) ? 0 : ErrorCannotFindEntry;
}

int PppdBackend::dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id)
{
    (void)credentials;
    id = 0;
    if (!pppd::HasPeer(paths_.peersFolder, entry))
        return ErrorCannotFindEntry;
    Link link;
    if (readLink(entry, link) && link.connected) {
        id = link.id; // already connected: the existing link, as the service answers
        return 0;
    }

    const pppd::ProgramRun run = pppd::RunProgram(
        paths_.program, {BaseName(paths_.program), "call", entry, "linkname", entry, "updetach"}, dialTimeLimitMs_);
    if (run.startError != 0)
        return MapStartError(run.startError);
    if (run.timedOut)
        return static_cast<int>(ras::ERROR_REQUEST_TIMEOUT);
    if (!run.exited)
        return static_cast<int>(ras::ERROR_BACKEND_FAILURE); // ended by a signal of someone else's
    if (const int code = pppd::CodeForExitStatus(run.exitStatus, run.output); code != 0)
        return code;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LinkAppearsWithinMs);
    for (;;) {
        if (readLink(entry, link) && link.connected) {
            id = link.id;
            links_ = scan();
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return static_cast<int>(ras::ERROR_NO_CONNECTION); // pppd said up, but no link is there
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int PppdBackend::hangUp(std::uint32_t id)
{
    const Link* link = find(id);
    if (!link)
        return ErrorInvalidHandle;
    // The pid is checked again right before the signal, so a pppd that ended and whose pid
    // was reused never passes the signal on to another program.
    Link now;
    if (!readLink(link->peer, now) || now.pid != link->pid)
        return 0; // already gone
    if (::kill(now.pid, SIGTERM) != 0) {
        if (errno == ESRCH)
            return 0;
        return errno == EPERM ? static_cast<int>(ras::ERROR_PERMISSION_DENIED) : errno;
    }
    return 0;
}

} // namespace nettal
