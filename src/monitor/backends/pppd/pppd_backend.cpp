#include "monitor/backends/pppd/pppd_backend.h"

#include "monitor/backends/event_loop_wait.h"
#include "monitor/backends/interface_counters.h"
#include "monitor/backends/netdev/route_table.h"
#include "monitor/backends/pppd/peer_names.h"
#include "monitor/backends/pppd/pppd_exit_status.h"
#include "monitor/backends/pppd/running_links.h"
#include "monitor/ras/ras_error_codes.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <map>
#include <optional>

namespace nettal {

namespace {

constexpr int ErrorCannotFindEntry = ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
constexpr int ErrorInvalidHandle = ras::ERROR_INVALID_PORT_HANDLE;
// Once pppd has detached, its run files name the interface; give it a moment in case not yet.
constexpr int LinkAppearsWithinMs = 2000;
// A pppd ended at the time limit gets this long to go before SIGKILL.
constexpr int KillGraceMs = 3000;

using SteadyClock = std::chrono::steady_clock;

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

bool Passed(SteadyClock::time_point deadline) { return SteadyClock::now() >= deadline; }

std::int64_t MonotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

} // namespace

PppdBackend::PppdBackend(PppdPaths paths, int dialTimeLimitMs)
    : paths_(std::move(paths)), dialTimeLimitMs_(dialTimeLimitMs), endWatch_(paths_.sysClassNet)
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

std::vector<std::string> PppdBackend::dialArguments(const std::string& peer) const
{
    // No `linkname` (and no other privileged option): a user in group dip may run these.
    return {BaseName(paths_.program), "call", peer, "updetach"};
}

void PppdBackend::reapChildren()
{
    // An ended child of ours is reaped before a scan, or its zombie would still look like pppd.
    std::erase_if(children_, [](const std::unique_ptr<pppd::ChildProcess>& child) { return child->ended(); });
}

std::vector<PppdBackend::Link> PppdBackend::scan()
{
    reapChildren();
    std::vector<Link> found;
    const std::map<std::string, std::uint32_t> routes = netdev::ReadDefaultRouteMetrics(paths_.procNet);
    const bool tunnelRoutes = std::any_of(routes.begin(), routes.end(), [&](const auto& route) {
        return InterfaceIsTunnel(paths_.sysClassNet, route.first);
    });
    for (pppd::RunningLink& running :
         pppd::FindRunningLinks(paths_.pidFolders, paths_.proc, BaseName(paths_.program))) {
        Link link;
        link.peer = std::move(running.peer);
        link.pid = running.pid;
        link.interfaceName = std::move(running.interfaceName);
        link.startMs = running.startMs;
        const std::optional<int> ifindex =
            link.interfaceName.empty() ? std::nullopt : InterfaceIndex(paths_.sysClassNet, link.interfaceName);
        link.ifindex = ifindex.value_or(0);
        link.connected = ifindex && InterfaceIsUp(paths_.sysClassNet, link.interfaceName);
        link.online = link.connected && (routes.count(link.interfaceName) > 0 || tunnelRoutes);
        // The interface, not its up flag, names the connection: one briefly down stays the same.
        link.id = MakeId(link.peer, link.pid, ifindex ? *ifindex : 0);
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

bool PppdBackend::connectedLink(const std::string& peer, int pid, Link& link)
{
    for (Link& l : scan()) {
        if (l.connected && (pid > 0 ? l.pid == pid : l.peer == peer)) {
            link = std::move(l);
            return true;
        }
    }
    return false;
}

int PppdBackend::entries(std::vector<std::string>& names)
{
    std::string error;
    names = pppd::ListPeers(paths_.peersFolder, error);
    return 0;
}

void PppdBackend::noteEnded(const std::vector<Link>& now)
{
    for (const Link& before : polled_) {
        if (!before.online || before.ifindex == 0
            || std::any_of(now.begin(), now.end(), [&](const Link& l) { return l.id == before.id; }))
            continue;
        std::optional<LinkCounters> final = endWatch_.lastCounters(before.ifindex);
        LinkCounters raw;
        if (!final && InterfaceIndex(paths_.sysClassNet, before.interfaceName).value_or(0) == before.ifindex
            && ReadInterfaceCounters(paths_.sysClassNet, before.interfaceName, raw))
            final = raw; // pppd gone, its interface not yet
        if (final)
            ended_.push_back({before.id, *final});
    }
    // A poll that never comes (monitoring off) must not let them pile up.
    constexpr std::size_t KeptAtMost = 64;
    if (ended_.size() > KeptAtMost)
        ended_.erase(ended_.begin(), ended_.end() - KeptAtMost);
}

int PppdBackend::connections(std::vector<BackendConnection>& active)
{
    active.clear();
    endWatch_.hear(); // before the scan: what the kernel said up to it
    links_ = scan();
    noteEnded(links_);
    polled_ = links_;
    std::erase_if(monotonicStarts_, [&](const auto& entry) {
        return std::none_of(links_.begin(), links_.end(), [&](const Link& l) { return l.id == entry.first; });
    });
    for (const Link& link : links_)
        if (link.online || !link.connected)
            active.push_back(
                {link.id, link.peer, "modem", link.interfaceName.empty() ? link.peer : link.interfaceName});
    return 0;
}

int PppdBackend::state(std::uint32_t id, LinkState& state)
{
    state = LinkState::Disconnected;
    // The links as they are now: pppd may have ended or the interface gone since the last scan.
    for (const Link& now : scan()) {
        if (now.id == id) {
            if (now.online)
                state = LinkState::Connected;
            else if (!now.connected)
                state = LinkState::Dialling;
            break;
        }
    }
    return 0;
}

int PppdBackend::statistics(std::uint32_t id, LinkCounters& counters)
{
    const Link* link = find(id);
    LinkCounters raw;
    if (!link || !link->online || !ReadInterfaceCounters(paths_.sysClassNet, link->interfaceName, raw))
        return ErrorInvalidHandle;
    counters = raw;
    counters.bitsPerSecond = InterfaceBitsPerSecond(paths_.sysClassNet, link->interfaceName);
    const std::int64_t now = MonotonicMs();
    auto start = monotonicStarts_.find(id);
    if (start == monotonicStarts_.end()) {
        // Up since the pid file was written, as the wall clock says now: once, then monotonic.
        const std::int64_t upFor = std::max<std::int64_t>(0, QDateTime::currentMSecsSinceEpoch() - link->startMs);
        start = monotonicStarts_.emplace(id, now - upFor).first;
    }
    counters.connectDurationMs = static_cast<std::uint64_t>(std::max<std::int64_t>(0, now - start->second));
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
    dialFailureText_.clear();
    if (!pppd::HasPeer(paths_.peersFolder, entry))
        return ErrorCannotFindEntry;
    Link link;
    if (connectedLink(entry, 0, link)) {
        id = link.id; // already connected: the existing link, as the service answers
        return 0;
    }
    // The event loop runs during a dial, so Connect can be pressed again meanwhile.
    if (dialling_)
        return static_cast<int>(ras::ERROR_DIAL_ALREADY_IN_PROGRESS);
    dialling_ = true;
    const int result = runDial(entry, id);
    dialling_ = false;
    return result;
}

int PppdBackend::runDial(const std::string& entry, std::uint32_t& id)
{
    auto child = std::make_unique<pppd::ChildProcess>();
    if (const int err = child->start(paths_.program, dialArguments(entry)); err != 0)
        return MapStartError(err);

    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(dialTimeLimitMs_);
    Link link;
    bool upInForeground = false;
    const bool waited = WaitInEventLoop([&] {
        if (child->ended())
            return true;
        upInForeground = connectedLink(entry, child->pid(), link);
        return upInForeground || Passed(deadline);
    });
    if (!waited) {
        // The program is ending: the dial goes on without it, and the next run finds its link.
        children_.push_back(std::move(child));
        return static_cast<int>(ras::ERROR_USER_DISCONNECTION);
    }
    if (upInForeground) {
        // A pppd that does not detach: the link is up while it runs, for as long as the link.
        id = link.id;
        children_.push_back(std::move(child));
        links_ = scan();
        return 0;
    }
    if (!child->ended()) {
        child->sendSignal(SIGTERM);
        const auto grace = SteadyClock::now() + std::chrono::milliseconds(KillGraceMs);
        WaitInEventLoop([&] { return child->ended() || Passed(grace); });
        if (!child->ended()) {
            child->sendSignal(SIGKILL);
            children_.push_back(std::move(child));
        }
        return static_cast<int>(ras::ERROR_REQUEST_TIMEOUT);
    }
    if (!child->exited())
        return static_cast<int>(ras::ERROR_BACKEND_FAILURE); // ended by a signal of someone else's
    const std::string output = child->output();
    if (const int code = pppd::CodeForExitStatus(child->exitStatus(), output); code != 0) {
        if (const std::string message = pppd::LastMessage(output, BaseName(paths_.program)); !message.empty())
            dialFailureText_ = "pppd: " + message;
        return code;
    }

    const auto linkDeadline = SteadyClock::now() + std::chrono::milliseconds(LinkAppearsWithinMs);
    bool up = false;
    if (!WaitInEventLoop([&] { return (up = connectedLink(entry, 0, link)) || Passed(linkDeadline); }))
        return static_cast<int>(ras::ERROR_USER_DISCONNECTION);
    if (!up)
        return static_cast<int>(ras::ERROR_NO_CONNECTION); // pppd said up, but no link is there
    id = link.id;
    links_ = scan();
    return 0;
}

int PppdBackend::hangUp(std::uint32_t id)
{
    const Link* link = find(id);
    if (!link)
        return ErrorInvalidHandle;
    const int pid = link->pid;
    // The pid is checked again right before the signal, so a pppd that ended and whose pid
    // was reused never passes the signal on to another program.
    const std::vector<Link> now = scan();
    if (std::none_of(now.begin(), now.end(), [&](const Link& l) { return l.pid == pid; }))
        return 0; // already gone
    if (::kill(pid, SIGTERM) != 0) {
        if (errno == ESRCH)
            return 0;
        return errno == EPERM ? static_cast<int>(ras::ERROR_PERMISSION_DENIED) : errno;
    }
    return 0;
}

} // namespace nettal
