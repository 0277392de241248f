#include "monitor/backends/netdev/netdev_backend.h"

#include "core/texts.h"
#include "monitor/backends/event_loop_wait.h"
#include "monitor/backends/interface_counters.h"
#include "monitor/backends/netdev/link_control.h"
#include "monitor/backends/netdev/link_graph.h"
#include "monitor/backends/netdev/route_table.h"
#include "monitor/backends/netdev/sysfs_reader.h"
#include "monitor/ras/ras_error_codes.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

namespace nettal {

namespace {

constexpr int ErrorPermissionDenied = ras::ERROR_PERMISSION_DENIED; // no right to change the link
constexpr int ErrorInvalidHandle = ras::ERROR_INVALID_PORT_HANDLE; // not a connection of this back end
constexpr int ErrorCannotFindEntry = ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY; // no such interface
constexpr int ErrorNoAnswer = ras::ERROR_NO_ANSWER; // the link did not come up in time
constexpr int ErrorNoLinkControl = ras::ERROR_NO_LINK_CONTROL; // dial and hang-up not enabled

constexpr unsigned ArphrdPpp = 512;
constexpr unsigned InterfaceUpFlag = 0x1; // IFF_UP

constexpr int DialPollMs = 20;
// A connection without its default route ends at the second poll in a row that finds it so.
constexpr int RouteGracePolls = 2;
// Calls this close together belong to one poll (its look-ups, the online state read after it);
// polls are at least 100 ms apart.
constexpr std::int64_t SamePollMs = 50;
constexpr unsigned InterfaceOperUp = 6; // IF_OPER_UP
// How long one read of the counters serves the calls after it: the rest of one poll, never the next poll.
constexpr auto CountersReuse = std::chrono::milliseconds(20);
// How long one look at the announcements serves the entry list: the two asks of one refresh.
constexpr auto EntriesLookReuse = std::chrono::milliseconds(5);
constexpr const char* KernelSysClassNet = "/sys/class/net";
constexpr const char* KernelProcNet = "/proc/net";

std::int64_t MonotonicMs()
{
    if (const Clock* clock = platform().clock)
        return clock->monotonicMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::uint32_t MakeId(int ifindex, std::uint64_t generation)
{
    // Positive as a signed 32-bit number too: callers take a handle above 0 as a real one.
    const auto id =
        (static_cast<std::uint32_t>((generation & 0x7FFF) << 16) ^ static_cast<std::uint32_t>(ifindex)) & 0x7FFFFFFFu;
    return id != 0 ? id : 1;
}

} // namespace

NetdevBackend::NetdevBackend(NetdevConfig config) : config_(std::move(config))
{
    if (!config_.setLinkUp)
        config_.setLinkUp = netdev::SetLinkUpKeepingSetup();
    if (config_.sysClassNet == KernelSysClassNet) {
        // Heard before the first dump, so no change between the two goes unseen.
        counterReader_ = std::make_unique<netdev::KernelCounterReader>();
        useNetlink_ = counterReader_->ready() && dumpKernelLinks();
        routesAnnounced_ = config_.procNet == KernelProcNet;
    }
    // What every interface carried before this back end started belongs to no connection.
    for (const Interface& i : scanInterfaces()) {
        Memory& memory = memory_[i.ifindex];
        memory.name = i.name;
        memory.ifindex = i.ifindex;
        readInto(memory);
    }
}

bool NetdevBackend::CanStart(const NetdevConfig& config, std::string& reason)
{
    DIR* dir = ::opendir(config.sysClassNet.c_str());
    if (!dir) {
        reason = "the network interfaces cannot be read (" + config.sysClassNet + " is missing)";
        return false;
    }
    ::closedir(dir);
    return true;
}

std::string NetdevBackend::path(const std::string& name, const char* attribute) const
{
    std::string p;
    p.reserve(config_.sysClassNet.size() + name.size() + 32);
    p.append(config_.sysClassNet).append(1, '/').append(name).append(1, '/').append(attribute);
    return p;
}

bool NetdevBackend::dumpKernelLinks()
{
    std::string error;
    auto links = netdev::DumpKernelLinks(error);
    if (!links)
        return false;
    kernelLinks_ = std::move(*links);
    ++readNumber_;
    countersTaken_ = std::chrono::steady_clock::now();
    return true;
}

void NetdevBackend::refresh(bool newPoll)
{
    const bool stale = newPoll || std::chrono::steady_clock::now() - countersTaken_ > CountersReuse;
    if (!stale && !enumerationDue_)
        return; // the same poll: what was read serves it
    // The read hears every change announced before it; then everything is read again.
    if (!enumerationDue_ && routesAnnounced_ && readCountedCounters() && !changes_.any)
        return;
    std::vector<BackendConnection> ignored;
    enumerate(ignored);
}

bool NetdevBackend::readCountedCounters()
{
    std::string error;
    if (!counterReader_->read(countedIndexes_, countedCounters_, countedFound_, changes_, error))
        return false;
    ++readNumber_;
    countersTaken_ = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < countedIndexes_.size(); ++i) {
        const auto memory = memory_.find(countedIndexes_[i]);
        if (!countedFound_[i] || memory == memory_.end())
            return false;
        memory->second.lastRead = netdev::RawLinkCounters(countedCounters_[i]);
        memory->second.haveLastRead = true;
        memory->second.lastReadNumber = readNumber_;
    }
    return true;
}

// Before an enumeration: where each link that may become a connection now starts from. The
// counters of its announced change are the closest to that moment; then those of the read just
// before this enumeration; a link not read since an older change starts from now (what it
// carried unconnected meanwhile belongs to no connection).
void NetdevBackend::startFromAnnouncedCounters()
{
    for (auto& [index, memory] : memory_) {
        const auto announced = std::find_if(changes_.linkCounters.begin(), changes_.linkCounters.end(),
                                            [&, index = index](const auto& entry) { return entry.first == index; });
        if (announced != changes_.linkCounters.end()) {
            memory.lastRead = netdev::RawLinkCounters(announced->second);
            memory.haveLastRead = true;
        } else if (memory.lastReadNumber != readNumber_) {
            memory.haveLastRead = false;
        }
        const netdev::KernelChanges::LastAnnounced* last = changes_.lastOf(index);
        memory.announcedLast =
            last && memory.connectionId != 0 ? std::optional(netdev::RawLinkCounters(last->counters)) : std::nullopt;
    }
    changes_.clear();
}

const netdev::KernelLink* NetdevBackend::kernelLink(const std::string& name) const
{
    if (!useNetlink_)
        return nullptr;
    for (const netdev::KernelLink& link : kernelLinks_) {
        if (link.name == name)
            return &link;
    }
    return nullptr;
}

std::vector<NetdevBackend::Interface> NetdevBackend::scanInterfaces() const
{
    std::vector<Interface> found;
    if (useNetlink_) {
        for (const netdev::KernelLink& link : kernelLinks_) {
            if (link.name != "lo")
                found.push_back({link.name, link.index});
        }
        std::sort(found.begin(), found.end(), [](const Interface& a, const Interface& b) {
            return a.ifindex != b.ifindex ? a.ifindex < b.ifindex : a.name < b.name;
        });
        return found;
    }
    DIR* dir = ::opendir(config_.sysClassNet.c_str());
    if (!dir)
        return found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || name == "lo")
            continue;
        // Files such as bonding_masters sit beside the interfaces; only interfaces have an ifindex.
        const std::optional<std::int64_t> ifindex = netdev::ReadNumberFile(path(name, "ifindex"));
        if (!ifindex)
            continue;
        found.push_back({name, static_cast<int>(*ifindex)});
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const Interface& a, const Interface& b) {
        return a.ifindex != b.ifindex ? a.ifindex < b.ifindex : a.name < b.name;
    });
    return found;
}

bool NetdevBackend::isUp(const std::string& name) const
{
    if (useNetlink_) {
        const netdev::KernelLink* link = kernelLink(name);
        return link
            && (link->operState == InterfaceOperUp
                || ((link->flags & InterfaceUpFlag) && link->carrier.value_or(0) == 1));
    }
    if (netdev::ReadTrimmedFile(path(name, "operstate")).value_or(std::string()) == "up")
        return true;
    // Point-to-point and tunnel devices often report "unknown": then the flags and carrier say it.
    const std::optional<std::int64_t> flags = netdev::ReadNumberFile(path(name, "flags"), 16);
    if (!flags || !(static_cast<std::uint64_t>(*flags) & InterfaceUpFlag))
        return false;
    return netdev::ReadNumberFile(path(name, "carrier")).value_or(0) == 1;
}

std::uint64_t NetdevBackend::kernelGeneration(const std::string& name) const
{
    if (useNetlink_) {
        const netdev::KernelLink* link = kernelLink(name);
        return link ? link->carrierUpCount.value_or(0) : 0;
    }
    const std::optional<std::int64_t> ups = netdev::ReadNumberFile(path(name, "carrier_up_count"));
    return ups && *ups > 0 ? static_cast<std::uint64_t>(*ups) : 0;
}

bool NetdevBackend::readRawCounters(const std::string& name, LinkCounters& raw) const
{
    if (useNetlink_) {
        const netdev::KernelLink* link = kernelLink(name);
        if (!link || !link->hasCounters)
            return false;
        raw = netdev::RawLinkCounters(link->counters);
        return true;
    }
    return ReadInterfaceCounters(config_.sysClassNet, name, raw);
}

void NetdevBackend::readInto(Memory& memory, LinkCounters* previous)
{
    if (previous)
        *previous = memory.haveLastRead ? memory.lastRead : LinkCounters{};
    LinkCounters raw;
    if (!readRawCounters(memory.name, raw))
        return;
    if (previous && !memory.haveLastRead)
        *previous = raw; // first read: the connection starts here
    memory.lastRead = raw;
    memory.haveLastRead = true;
    memory.lastReadNumber = readNumber_;
}

bool NetdevBackend::isTunnel(const std::string& name) const
{
    // The link's kind says what it is; the device type catches tunnels of a kind not known here.
    if (const netdev::KernelLink* link = kernelLink(name))
        return netdev::IsEncapsulationKind(link->kind) || IsTunnelDeviceType(link->type);
    if (IsTunnelDeviceType(static_cast<unsigned>(netdev::ReadNumberFile(path(name, "type")).value_or(1))))
        return true;
    // Without netlink: tun and tap have tun_flags; other drivers name their kind in uevent.
    if (netdev::ReadSmallFile(path(name, "tun_flags")))
        return true;
    const std::string uevent = netdev::ReadSmallFile(path(name, "uevent")).value_or(std::string());
    constexpr std::string_view DevType = "DEVTYPE=";
    for (std::size_t at = uevent.find(DevType); at != std::string::npos; at = uevent.find(DevType, at + 1)) {
        if (at != 0 && uevent[at - 1] != '\n')
            continue;
        const std::size_t start = at + DevType.size();
        const std::size_t end = uevent.find('\n', start);
        if (netdev::IsEncapsulationKind(std::string_view(uevent).substr(start, end - start)))
            return true;
    }
    return false;
}

std::string NetdevBackend::deviceType(const std::string& name) const
{
    const netdev::KernelLink* link = kernelLink(name);
    const unsigned type =
        link ? link->type : static_cast<unsigned>(netdev::ReadNumberFile(path(name, "type")).value_or(1));
    if (type == ArphrdPpp)
        return "modem";
    return isTunnel(name) ? "vpn" : "lan";
}

std::pair<int, int> NetdevBackend::stacking(const std::string& name) const
{
    if (useNetlink_) {
        const netdev::KernelLink* link = kernelLink(name);
        return link ? std::pair(link->lowerIndex, link->masterIndex) : std::pair(0, 0);
    }
    const netdev::Stacking fromSysfs = netdev::SysfsStacking(config_.sysClassNet, name);
    return {fromSysfs.lower, fromSysfs.master};
}

bool NetdevBackend::countsWithoutRoute(const std::string& name) const
{
    return std::find(config_.interfaces.begin(), config_.interfaces.end(), name) != config_.interfaces.end();
}

void NetdevBackend::noteConnected(Memory& memory, std::uint32_t id, const LinkCounters& start)
{
    if (memory.connectionId == id)
        return;
    memory.connectionId = id;
    memory.connectedSinceMs = MonotonicMs();
    memory.baseline = start;
}

void NetdevBackend::noteEnded(Memory& memory, const LinkCounters& finalRaw)
{
    // A poll that never comes (monitoring off) must not let them pile up.
    constexpr std::size_t KeptAtMost = 64;
    if (ended_.size() >= KeptAtMost)
        ended_.erase(ended_.begin());
    ended_.push_back({memory.connectionId, CountersSince(finalRaw, memory.baseline)});
}

std::vector<EndedConnection> NetdevBackend::takeEndedConnections() { return std::exchange(ended_, {}); }

int NetdevBackend::entries(std::vector<std::string>& names)
{
    // The link list changes only with an announcement: without one the last dump serves, and
    // the counters, which the list does not show, are not asked for. The list is asked twice
    // in a row (its size, then its names): the second time the first look serves.
    if (useNetlink_) {
        const auto now = std::chrono::steady_clock::now();
        if (now - changesHeard_ > EntriesLookReuse) {
            counterReader_->takeChanges(changes_);
            changesHeard_ = now;
        }
        if (changes_.any || enumerationDue_) {
            std::vector<BackendConnection> ignored;
            enumerate(ignored);
        }
    }
    names.clear();
    for (const Interface& i : scanInterfaces())
        names.push_back(i.name);
    return 0;
}

int NetdevBackend::connections(std::vector<BackendConnection>& active) { return listConnections(active, true); }

int NetdevBackend::listConnections(std::vector<BackendConnection>& active, bool poll)
{
    const std::int64_t now = MonotonicMs();
    newPoll_ = poll && (!lastPollMs_ || now - *lastPollMs_ >= SamePollMs);
    if (newPoll_)
        lastPollMs_ = now;
    int result = 0;
    if (!useNetlink_) {
        result = enumerate(active);
    } else {
        refresh(true); // a poll starts with the enumeration
        active = lastActive_;
    }
    newPoll_ = false;
    return result;
}

int NetdevBackend::enumerate(std::vector<BackendConnection>& active)
{
    active.clear();
    if (useNetlink_) {
        counterReader_->takeChanges(changes_);
        startFromAnnouncedCounters();
        if (!dumpKernelLinks()) {
            enumerationDue_ = true;
            kernelLinks_.clear(); // the links cannot be seen: none is connected
        } else {
            enumerationDue_ = false;
        }
    }
    const std::vector<Interface> found = scanInterfaces();
    const std::map<std::string, std::uint32_t> routes = netdev::ReadDefaultRouteMetrics(config_.procNet);

    struct Seen {
        const Interface* interface;
        bool up;
        bool routed;
        bool tunnel;
        bool routeGrace; // connected, its route missing, still within the grace
    };
    std::vector<Seen> seen;
    std::vector<netdev::LinkNode> graph;
    bool plainRouteOut = false; // a default route over an interface that is no tunnel
    for (const Interface& i : found) {
        const bool up = isUp(i.name);
        const bool routed = routes.count(i.name) > 0;
        const auto [lower, master] = stacking(i.name);
        // A tunnel bound to a carrier here is a stacked link like a vlan: the graph decides it.
        const bool tunnel = up && lower == 0 && isTunnel(i.name);
        const auto known = memory_.find(i.ifindex);
        const bool routeGrace = up && !routed && config_.interfaces.empty() && known != memory_.end()
            && known->second.connectionId != 0 && known->second.routeMissing + (newPoll_ ? 1 : 0) < RouteGracePolls;
        // A line within its grace still carries the traffic a tunnel over it would add again.
        plainRouteOut = plainRouteOut || (up && (routed || routeGrace) && !tunnel);
        seen.push_back({&i, up, routed, tunnel, routeGrace});
        graph.push_back({i.ifindex, false, lower, master});
    }
    for (std::size_t n = 0; n < seen.size(); ++n) {
        const Seen& k = seen[n];
        // A tunnel's grace, like its route, counts only where no line routes.
        const bool inGrace = k.routeGrace && (!k.tunnel || !plainRouteOut);
        graph[n].mayCount = inGrace
            || (k.up
                && (config_.interfaces.empty() ? k.routed && (!k.tunnel || !plainRouteOut)
                                               : countsWithoutRoute(k.interface->name)));
    }
    const std::vector<bool> counted = netdev::CountedOnce(graph);
    bool anyInGrace = false;

    struct Listed {
        BackendConnection connection;
        std::uint32_t metric;
    };
    std::vector<Listed> listed;
    std::set<int> present;
    for (std::size_t n = 0; n < seen.size(); ++n) {
        const Seen& k = seen[n];
        const Interface& i = *k.interface;
        present.insert(i.ifindex);
        Memory& memory = memory_[i.ifindex];
        memory.name = i.name;
        memory.ifindex = i.ifindex;
        LinkCounters before;
        readInto(memory, &before);
        const bool inGrace = counted[n] && k.routeGrace && (!k.tunnel || !plainRouteOut);
        const bool connected = counted[n];
        if (!connected) {
            if (memory.connectionId != 0) {
                ++memory.endedWithoutLinkDown;
                // A link set down carried its last bytes itself. One that only lost its route
                // (or now stands under a line that counts) is not handed on: the line that
                // takes over counts from the poll before and carries those bytes again.
                if (!k.up)
                    noteEnded(memory, memory.lastRead);
            }
            memory.connectionId = 0;
            memory.routeMissing = 0;
            continue;
        }
        if (inGrace && newPoll_)
            ++memory.routeMissing;
        else if (k.routed)
            memory.routeMissing = 0;
        anyInGrace = anyInGrace || inGrace;
        const std::uint32_t id = MakeId(i.ifindex, kernelGeneration(i.name) + memory.endedWithoutLinkDown);
        noteConnected(memory, id, before);
        const auto route = routes.find(i.name);
        listed.push_back({{id, i.name, deviceType(i.name), i.name},
                          route != routes.end() ? route->second : std::numeric_limits<std::uint32_t>::max()});
    }
    // The preferred default route (lowest metric, the lower ifindex on a tie) goes last.
    const auto preferred = std::min_element(listed.begin(), listed.end(),
                                            [](const Listed& a, const Listed& b) { return a.metric < b.metric; });
    if (preferred != listed.end() && preferred->metric != std::numeric_limits<std::uint32_t>::max())
        std::rotate(preferred, preferred + 1, listed.end());
    for (const Listed& l : listed)
        active.push_back(l.connection);
    // Interfaces that went away take their memory with them (a new one may reuse the index).
    for (auto& [index, memory] : memory_)
        if (!present.count(index) && memory.connectionId != 0 && (memory.announcedLast || memory.haveLastRead))
            noteEnded(memory, memory.announcedLast.value_or(memory.lastRead));
    std::erase_if(memory_, [&](const auto& entry) { return !present.count(entry.first); });
    newPoll_ = false; // the poll's grace is used up; a second enumeration of it uses none
    if (useNetlink_) {
        // A connection within its grace is looked at again at the next poll, change or not.
        enumerationDue_ = enumerationDue_ || anyInGrace;
        // Until the next change only these links are read, and their speed stays as read now.
        lastActive_ = active;
        countedIndexes_.clear();
        for (auto& [index, memory] : memory_) {
            if (memory.connectionId == 0)
                continue;
            countedIndexes_.push_back(index);
            const std::int64_t mbits = netdev::ReadNumberFile(path(memory.name, "speed")).value_or(0);
            memory.bitsPerSecond = mbits > 0 ? static_cast<std::uint64_t>(mbits) * 1000000u : 0;
        }
    }
    return 0;
}

NetdevBackend::Memory* NetdevBackend::findConnection(std::uint32_t id)
{
    if (useNetlink_) {
        // Only the counted links are connections: no walk over every interface.
        for (const int index : countedIndexes_) {
            const auto memory = memory_.find(index);
            if (memory != memory_.end() && memory->second.connectionId == id)
                return &memory->second;
        }
        return nullptr;
    }
    for (auto& entry : memory_) {
        if (entry.second.connectionId == id)
            return &entry.second;
    }
    return nullptr;
}

int NetdevBackend::refreshAndFind(std::uint32_t id, Memory*& found)
{
    if (useNetlink_) {
        refresh(false); // the connections as they are now; no need to enumerate again
        found = id != 0 ? findConnection(id) : nullptr;
        return 0;
    }
    found = id != 0 ? findConnection(id) : nullptr;
    if (found || id == 0)
        return 0;
    std::vector<BackendConnection> ignored;
    const int result = listConnections(ignored, false);
    found = findConnection(id);
    return result;
}

int NetdevBackend::state(std::uint32_t id, LinkState& state)
{
    state = LinkState::Disconnected;
    Memory* memory = nullptr;
    if (const int result = refreshAndFind(id, memory); result != 0)
        return result;
    if (!memory)
        return 0;
    // Netlink reads: no change announced since the connections were enumerated, so the
    // connection found then is still up.
    if (useNetlink_) {
        state = LinkState::Connected;
        return 0;
    }
    // The default route was judged when the connections were enumerated; here only the link.
    if (isUp(memory->name)
        && MakeId(memory->ifindex, kernelGeneration(memory->name) + memory->endedWithoutLinkDown) == id)
        state = LinkState::Connected;
    return 0;
}

int NetdevBackend::statistics(std::uint32_t id, LinkCounters& counters)
{
    Memory* memory = nullptr;
    if (const int result = refreshAndFind(id, memory); result != 0)
        return result;
    if (useNetlink_) {
        if (!memory || !memory->haveLastRead)
            return ErrorInvalidHandle;
        counters = CountersSince(memory->lastRead, memory->baseline);
        counters.bitsPerSecond = memory->bitsPerSecond;
    } else {
        LinkCounters raw;
        if (!memory || !readRawCounters(memory->name, raw))
            return ErrorInvalidHandle;
        memory->lastRead = raw;
        memory->haveLastRead = true;
        counters = CountersSince(raw, memory->baseline);
        // A link that is down (or a virtual one) answers EINVAL or -1: speed unknown.
        const std::int64_t mbits = netdev::ReadNumberFile(path(memory->name, "speed")).value_or(0);
        counters.bitsPerSecond = mbits > 0 ? static_cast<std::uint64_t>(mbits) * 1000000u : 0;
    }
    const std::int64_t since = MonotonicMs() - memory->connectedSinceMs;
    counters.connectDurationMs = since > 0 ? static_cast<std::uint64_t>(since) : 0;
    return 0;
}

int NetdevBackend::dialParams(const std::string& entry, DialCredentials& credentials)
{
    credentials = DialCredentials{};
    std::vector<std::string> names;
    entries(names);
    return std::find(names.begin(), names.end(), entry) != names.end() ? 0 : ErrorCannotFindEntry;
}

int NetdevBackend::mapLinkError(int err) const
{
    if (err == EPERM || err == EACCES)
        return ErrorPermissionDenied;
    if (err == ENODEV || err == ENXIO)
        return ErrorCannotFindEntry;
    return err;
}

int NetdevBackend::dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id)
{
    (void)credentials;
    id = 0;
    std::vector<BackendConnection> active;
    listConnections(active, false);
    for (const BackendConnection& c : active) {
        if (c.entryName == entry) {
            id = c.id; // already connected: the existing connection, as the service answers
            return 0;
        }
    }
    const std::vector<Interface> found = scanInterfaces();
    const auto it = std::find_if(found.begin(), found.end(), [&](const Interface& i) { return i.name == entry; });
    if (it == found.end())
        return ErrorCannotFindEntry;
    if (!config_.linkControl)
        return ErrorNoLinkControl;
    if (dialling_)
        return static_cast<int>(ras::ERROR_DIAL_ALREADY_IN_PROGRESS);

    // The counters before the link comes up are where the new connection starts.
    Memory& memory = memory_[it->ifindex];
    memory.name = entry;
    memory.ifindex = it->ifindex;
    LinkCounters raw;
    if (readRawCounters(entry, raw)) {
        memory.lastRead = raw;
        memory.haveLastRead = true;
    }
    if (const int err = config_.setLinkUp(entry, true); err != 0)
        return mapLinkError(err);

    // The route may take seconds (DHCP): the event loop runs meanwhile, and a second dial waits
    // for none.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(config_.dialWaitMs);
    bool up = false;
    dialling_ = true;
    WaitInEventLoop(
        [&] {
            listConnections(active, false);
            for (const BackendConnection& c : active) {
                if (c.entryName == entry) {
                    id = c.id;
                    up = true;
                }
            }
            return up || std::chrono::steady_clock::now() >= deadline;
        },
        DialPollMs);
    dialling_ = false;
    return up ? 0 : ErrorNoAnswer; // the link stays up: a late route still makes it a connection
}

int NetdevBackend::hangUp(std::uint32_t id)
{
    Memory* memory = nullptr;
    if (const int result = refreshAndFind(id, memory); result != 0)
        return result;
    if (!memory)
        return ErrorInvalidHandle;
    if (!config_.linkControl)
        return ErrorNoLinkControl;
    LinkCounters raw;
    // Netlink reads: the counters are fresh from the refresh, and the link's going down is
    // announced with its counters then.
    if (!useNetlink_ && readRawCounters(memory->name, raw)) {
        memory->lastRead = raw;
        memory->haveLastRead = true;
    }
    if (const int err = config_.setLinkUp(memory->name, false); err != 0)
        return mapLinkError(err);
    if (memory->haveLastRead)
        noteEnded(*memory, memory->lastRead);
    memory->connectionId = 0;
    ++memory->endedWithoutLinkDown;
    return 0;
}

std::vector<std::string> NetdevBackend::takeStartNotice()
{
    if (startNoticeTaken_)
        return {};
    startNoticeTaken_ = true;
    std::vector<std::string> names;
    entries(names);
    std::string missing;
    for (const std::string& wanted : config_.interfaces) {
        if (std::find(names.begin(), names.end(), wanted) != names.end())
            continue;
        if (!missing.empty())
            missing += ", ";
        missing += wanted;
    }
    if (missing.empty())
        return {};
    return {MonitorText::tr("Warning: Interfaces= in section RemoteAccess names interfaces that do not exist: %1.")
                .arg(QString::fromStdString(missing))
                .toStdString(),
            MonitorText::tr("Nothing is counted for them until they appear.").toStdString()};
}

} // namespace nettal
