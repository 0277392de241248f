#include "monitor/backends/networkmanager/networkmanager_backend.h"

#include "monitor/backends/interface_counters.h"
#include "monitor/backends/netdev/link_graph.h"
#include "monitor/backends/netdev/route_table.h"
#include "monitor/backends/networkmanager/nm_bus.h"
#include "monitor/backends/networkmanager/nm_entry_names.h"
#include "monitor/backends/networkmanager/nm_internet_state.h"
#include "monitor/backends/networkmanager/nm_mapping.h"
#include "monitor/backends/networkmanager/nm_names.h"
#include "monitor/backends/networkmanager/nm_reader.h"
#include "monitor/ras/ras_error_codes.h"

#include <QDBusObjectPath>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <tuple>

namespace nettal {

namespace {

constexpr int ErrorNoService = ras::ERROR_RASMAN_CANNOT_INITIALIZE;
constexpr int ErrorInvalidHandle = ras::ERROR_INVALID_PORT_HANDLE;
constexpr int ErrorCannotFindEntry = ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
constexpr int ErrorTimeout = ras::ERROR_REQUEST_TIMEOUT;
constexpr int ErrorInterrupted = ras::ERROR_USER_DISCONNECTION; // the program quit meanwhile
constexpr int LoopStepMs = 20;
constexpr int RefreshEveryMs = 100; // while a dial waits
constexpr int ReasonWaitMs = 300; // for the signal with a failure's reason
constexpr std::int64_t RestartGraceMs = 10000; // for a new NetworkManager to take connections over
constexpr unsigned ActivationExternal = 0x80; // NM_ACTIVATION_STATE_FLAG_EXTERNAL

std::int64_t MonotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString SystemBusAddress(const std::string& configured)
{
    if (!configured.empty())
        return QString::fromStdString(configured);
    const QByteArray fromEnvironment = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    return QStringLiteral("unix:path=/var/run/dbus/system_bus_socket");
}

// Every back end has connections of its own, by names no other one uses.
QString NewConnectionName()
{
    static std::atomic<int> count{0};
    return QStringLiteral("nettal-networkmanager-%1").arg(++count);
}

std::uint32_t Hash(const QString& text, std::uint32_t h = 2166136261u)
{
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

LinkCounters Plus(LinkCounters a, const LinkCounters& b)
{
    a.bytesSent += b.bytesSent;
    a.bytesRcvd += b.bytesRcvd;
    a.framesSent += b.framesSent;
    a.framesRcvd += b.framesRcvd;
    a.crcErrors += b.crcErrors;
    a.timeoutErrors += b.timeoutErrors;
    a.alignmentErrors += b.alignmentErrors;
    a.hardwareOverrunErrors += b.hardwareOverrunErrors;
    a.framingErrors += b.framingErrors;
    a.bufferOverrunErrors += b.bufferOverrunErrors;
    return a;
}

QVariant Path(const QString& path) { return QVariant::fromValue(QDBusObjectPath(path)); }

} // namespace

NetworkManagerBackend::NetworkManagerBackend(NetworkManagerConfig config)
    : config_(std::move(config)), address_(SystemBusAddress(config_.busAddress)), callBus_(QString()),
      alive_(std::make_shared<int>(0)), endWatch_(config_.sysClassNet)
{
    reader_ = std::make_unique<nm::Reader>(address_, config_.callTimeLimitMs);
    callName_ = NewConnectionName();
    callBus_ = QDBusConnection::connectToBus(address_, callName_);
}

NetworkManagerBackend::~NetworkManagerBackend()
{
    alive_.reset();
    internetState_.reset();
    reader_.reset();
    callBus_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(callName_);
}

bool NetworkManagerBackend::CanStart(const NetworkManagerConfig& config, std::string& reason)
{
    const QString name = NewConnectionName();
    bool running = false;
    {
        const QDBusConnection bus = QDBusConnection::connectToBus(SystemBusAddress(config.busAddress), name);
        if (!bus.isConnected())
            reason = "the system bus cannot be reached (" + bus.lastError().message().toStdString() + ")";
        else if (nm::OwnerOf(bus, config.callTimeLimitMs).isEmpty())
            reason = "NetworkManager does not run (it has no owner on the system bus)";
        else
            running = true;
    }
    QDBusConnection::disconnectFromBus(name);
    return running;
}

std::shared_ptr<const nm::Snapshot> NetworkManagerBackend::current()
{
    if (!firstWaited_) {
        firstWaited_ = true;
        reader_->waitForFirstRead(config_.firstReadWaitMs);
    }
    return reader_->snapshot();
}

std::shared_ptr<const nm::Snapshot> NetworkManagerBackend::snapshot() { return current(); }

void NetworkManagerBackend::update(bool dropVanished, bool readRoutes)
{
    const std::shared_ptr<const nm::Snapshot> s = current();
    endWatch_.hear();
    // The kernel's routes change without a word from NetworkManager too (a route removed by
    // hand): read at every enumeration, as netdev does.
    bool routesChanged = false;
    if (readRoutes) {
        std::map<std::string, std::uint32_t> routes = netdev::ReadDefaultRouteMetrics(config_.procNet);
        routesChanged = routes != routes_;
        if (routesChanged)
            routes_ = std::move(routes);
    }
    if (s->serial != seenSerial_ || routesChanged) {
        seenSerial_ = s->serial;
        recompute(*s);
    }
    for (Active& a : active_) {
        // An interface that comes after its connection (made for the link): counted from now.
        if (a.ifindex != 0 || a.interfaceName.empty())
            continue;
        a.ifindex = InterfaceIndex(config_.sysClassNet, a.interfaceName).value_or(0);
        LinkCounters raw;
        if (a.ifindex != 0 && ReadInterfaceCounters(config_.sysClassNet, a.interfaceName, raw)) {
            a.lastRaw = raw;
            lastRead_[a.ifindex] = raw;
        }
    }
    if (dropVanished) {
        // A connection whose interface has gone has ended, whatever NetworkManager still says.
        std::erase_if(active_, [&](const Active& a) {
            const bool gone = a.vanished
                || (a.ifindex != 0 && InterfaceIndex(config_.sysClassNet, a.interfaceName).value_or(0) != a.ifindex);
            if (gone) {
                ended_.insert(a.path + QLatin1Char('#') + QString::number(a.endings));
                noteEnded(a);
            }
            return gone;
        });
    }
}

void NetworkManagerBackend::recompute(const nm::Snapshot& s)
{
    if (s.owner.isEmpty()) {
        // Gone: nothing is known to have ended, so the connections stay while their
        // interfaces do.
        if (!owner_.isEmpty())
            ownerLost_ = true;
        owner_.clear();
        return;
    }
    if (!s.complete) {
        if (s.owner != owner_ && !owner_.isEmpty())
            ownerLost_ = true; // a new one that has not answered yet
        return; // nothing new known (not answered yet, or a hung service): as it was
    }
    // A new NetworkManager takes the connections over one by one: for a while a connection of
    // the same profile on the same interface is the one it was, and one not (yet) taken over
    // stays as it was.
    if (ownerLost_ || (!owner_.isEmpty() && s.owner != owner_))
        restartUntilMs_ = MonotonicMs() + RestartGraceMs;
    const bool restarted = MonotonicMs() < restartUntilMs_;
    const std::map<std::string, std::uint32_t>& routes = routes_;
    const std::vector<nm::ProfileInfo> profiles = nm::DialableProfiles(s.profiles);
    const std::vector<std::string> names = nm::ListedNames(profiles);

    std::vector<Active> found;
    std::set<QString> stillListed;
    for (const nm::ActiveInfo& info : s.active) {
        const QString key = info.path + QLatin1Char('#') + QString::number(info.endings);
        stillListed.insert(key);
        if (ended_.count(key))
            continue; // its interface went: it has ended, NetworkManager only noticed late
        Active a;
        a.path = info.path;
        a.endings = info.endings;
        a.uuid = info.uuid;
        a.type = info.type;
        a.deviceType = nm::DeviceTypeOf(a.type);
        a.state = info.state;
        a.entryName = info.id.toStdString();
        for (std::size_t i = 0; i < profiles.size(); ++i)
            if (profiles[i].path == info.profile || (!info.uuid.isEmpty() && profiles[i].uuid == info.uuid)) {
                a.entryName = names[i];
                break;
            }
        if (a.entryName != info.id.toStdString())
            a.wholeName = info.id.toStdString();
        if (!info.devices.isEmpty())
            for (const nm::DeviceInfo& d : s.devices)
                if (d.path == info.devices.first()) {
                    a.interfaceName = d.interfaceName.toStdString();
                    a.metered = d.metered;
                }
        a.ifindex = InterfaceIndex(config_.sysClassNet, a.interfaceName).value_or(0);
        const auto route = routes.find(a.interfaceName);
        if (route != routes.end())
            a.routeMetric = route->second;
        a.routed = info.default4 || info.default6 || route != routes.end();
        a.primary = !s.primary.isEmpty() && s.primary == info.path;
        // Not lines out: the loopback, the ports of a bridge or bond (their controller counts
        // the traffic), and links made by other programs without a route out (a container
        // bridge, whose traffic leaves through the real line again).
        const bool port = !info.controller.isEmpty() && info.controller != QLatin1String("/");
        const bool external = (info.stateFlags & ActivationExternal) != 0;
        if (a.type == QLatin1String("loopback") || port || (external && !a.routed))
            continue;
        if (a.routed)
            a.routedPaths << a.path;
        found.push_back(std::move(a));
    }
    // One interface is one line: of the connections on it (a VPN over its base device) the
    // one with the default route stands for all, else the first.
    std::vector<Active> fresh;
    for (std::size_t i = 0; i < found.size(); ++i) {
        std::size_t chosen = i;
        QStringList routedPaths;
        bool plainHere = !nm::IsTunnelType(found[i].type);
        if (!found[i].interfaceName.empty()) {
            std::size_t first = found.size(), routed = found.size();
            for (std::size_t j = 0; j < found.size(); ++j) {
                if (found[j].interfaceName != found[i].interfaceName)
                    continue;
                first = std::min(first, j);
                if (found[j].routed)
                    routed = std::min(routed, j);
                routedPaths << found[j].routedPaths;
                plainHere = plainHere || !nm::IsTunnelType(found[j].type);
            }
            chosen = routed < found.size() ? routed : first;
        }
        if (chosen != i)
            continue;
        Active a = found[i];
        if (!a.interfaceName.empty())
            a.routedPaths = routedPaths;
        a.routed = !a.routedPaths.isEmpty() || a.routed;
        // A VPN on its device's interface is that line; one with an interface of its own rides on another.
        a.tunnel = !plainHere;
        fresh.push_back(std::move(a));
    }
    std::erase_if(ended_, [&](const QString& key) { return !stillListed.count(key); });
    decideCounting(fresh);
    for (Active& a : fresh)
        keepOrStart(a, active_, restarted);
    for (const Active& old : active_)
        if (std::none_of(fresh.begin(), fresh.end(), [&](const Active& a) { return a.id == old.id; })) {
            if (restarted)
                fresh.insert(fresh.begin(), old);
            else
                noteEnded(old);
        }
    active_ = std::move(fresh);
    owner_ = s.owner;
    ownerLost_ = false;
}

void NetworkManagerBackend::standStillWhereStacked(std::vector<Active>& fresh) const
{
    std::vector<netdev::LinkNode> nodes;
    std::vector<std::size_t> nodeOf(fresh.size(), fresh.size());
    std::set<int> known;
    for (const Active& a : fresh)
        known.insert(a.ifindex);
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const Active& a = fresh[i];
        if (a.ifindex == 0)
            continue;
        netdev::Stacking s = netdev::SysfsStacking(config_.sysClassNet, a.interfaceName);
        nodeOf[i] = nodes.size();
        nodes.push_back({a.ifindex, a.counts && a.online, s.lower, s.master});
        // Links below it that no profile lists still pass its bytes on to the one that counts.
        for (int depth = 0; s.lower != 0 && known.insert(s.lower).second && depth < 8; ++depth) {
            const int index = s.lower;
            s = netdev::SysfsStacking(config_.sysClassNet, s.lowerName);
            nodes.push_back({index, false, s.lower, s.master});
        }
    }
    const std::vector<bool> counted = netdev::CountedOnce(nodes);
    for (std::size_t i = 0; i < fresh.size(); ++i)
        if (nodeOf[i] < nodes.size() && !counted[nodeOf[i]])
            fresh[i].counts = false;
}

void NetworkManagerBackend::decideCounting(std::vector<Active>& fresh) const
{
    const auto up = [](const Active& a) { return a.state == nm::ActiveActivated; };
    bool plainRouteOut = false, routedTunnel = false, anyPlain = false;
    for (const Active& a : fresh) {
        anyPlain = anyPlain || !a.tunnel;
        plainRouteOut = plainRouteOut || (!a.tunnel && a.routed && up(a));
        routedTunnel = routedTunnel || (a.tunnel && a.routed && up(a));
    }
    for (Active& a : fresh) {
        if (a.tunnel) {
            a.counts = !plainRouteOut && (a.routed || !anyPlain);
        } else {
            // Without a route out of its own a line is a LAN, unless it may carry the tunnel
            // that routes out (its traffic counted inside the tunnel).
            a.counts = a.routed;
            a.online = a.routed || (routedTunnel && !plainRouteOut);
        }
    }
    standStillWhereStacked(fresh);
    // The counted line with the preferred route out goes last: the window shows the last.
    const auto rank = [](const Active& a) {
        return std::make_tuple(a.primary ? 0 : 1, a.routed ? 0 : 1, a.routeMetric);
    };
    auto preferred = fresh.end();
    for (auto it = fresh.begin(); it != fresh.end(); ++it)
        if (it->counts && it->routed && (preferred == fresh.end() || rank(*it) < rank(*preferred)))
            preferred = it;
    if (preferred != fresh.end())
        std::rotate(preferred, preferred + 1, fresh.end());
}

void NetworkManagerBackend::keepOrStart(Active& fresh, const std::vector<Active>& before, bool restarted)
{
    const auto same = [&](const Active& old) {
        if (old.path == fresh.path && old.endings == fresh.endings && !restarted)
            return true;
        // After a restart the objects are new; the connection it took over is the same one.
        return restarted && !old.uuid.isEmpty() && old.uuid == fresh.uuid && old.interfaceName == fresh.interfaceName
            && old.ifindex == fresh.ifindex;
    };
    const auto it = std::find_if(before.begin(), before.end(), same);
    if (it == before.end()) {
        fresh.id = newId(fresh, before);
        startCounting(fresh);
        return;
    }
    fresh.onlineStarts = it->onlineStarts;
    // One being activated is not a LAN yet: its route out may come last, and what it carried
    // meanwhile (the address announced, a DHCP lease) is the connection's own.
    const bool wasUp = it->state == nm::ActiveActivated;
    if (fresh.online && !it->online && wasUp) {
        // A LAN that became a line out: a connection from now, under an identity of its own.
        // What it carried as a LAN is not counted: its counters are taken as they are now.
        ++fresh.onlineStarts;
        fresh.id = newId(fresh, before);
        lastRead_.erase(fresh.ifindex);
        startCounting(fresh);
        return;
    }
    fresh.id = it->id;
    fresh.sinceMs = it->sinceMs;
    fresh.reported = it->reported;
    fresh.lastRaw = it->lastRaw;
    // An interface made for the link (a PPP one once it is up) starts from its own counters.
    if (fresh.ifindex != it->ifindex || fresh.interfaceName != it->interfaceName) {
        const LinkCounters reported = fresh.reported;
        startCounting(fresh);
        fresh.sinceMs = it->sinceMs;
        fresh.reported = reported;
        return;
    }
    if (fresh.counts != it->counts && fresh.ifindex != 0 && wasUp) {
        // Whether it counts changes now: what it carried until now goes by the old rule.
        LinkCounters raw;
        if (ReadInterfaceCounters(config_.sysClassNet, fresh.interfaceName, raw)) {
            fresh.counts = it->counts;
            advance(fresh, raw);
            fresh.counts = !it->counts;
        }
    }
}

void NetworkManagerBackend::startCounting(Active& a)
{
    a.sinceMs = MonotonicMs();
    a.reported = LinkCounters{};
    a.lastRaw = LinkCounters{};
    if (a.ifindex == 0)
        return;
    const auto known = lastRead_.find(a.ifindex);
    if (known != lastRead_.end()) {
        a.lastRaw = known->second; // read before the connection began
        return;
    }
    LinkCounters raw;
    if (ReadInterfaceCounters(config_.sysClassNet, a.interfaceName, raw)) {
        a.lastRaw = raw;
        lastRead_[a.ifindex] = raw;
    }
}

void NetworkManagerBackend::advance(Active& a, const LinkCounters& raw)
{
    if (a.counts)
        a.reported = Plus(a.reported, CountersSince(raw, a.lastRaw));
    a.lastRaw = raw;
    lastRead_[a.ifindex] = raw;
}

void NetworkManagerBackend::noteEnded(Active a)
{
    if (!a.counts || !a.online || a.ifindex == 0)
        return;
    LinkCounters raw;
    const bool stillThere = !a.vanished && InterfaceIndex(config_.sysClassNet, a.interfaceName).value_or(0) == a.ifindex
        && ReadInterfaceCounters(config_.sysClassNet, a.interfaceName, raw);
    const std::optional<LinkCounters> final = stillThere ? std::optional(raw) : endWatch_.lastCounters(a.ifindex);
    if (!final)
        return;
    advance(a, *final);
    // A poll that never comes (monitoring off) must not let them pile up.
    constexpr std::size_t KeptAtMost = 64;
    if (endedLines_.size() >= KeptAtMost)
        endedLines_.erase(endedLines_.begin());
    endedLines_.push_back({a.id, a.reported});
}

std::uint32_t NetworkManagerBackend::newId(const Active& a, const std::vector<Active>& taken) const
{
    QString key = a.path + QLatin1Char('#') + QString::number(a.endings);
    if (a.onlineStarts > 0)
        key += QLatin1Char('#') + QString::number(a.onlineStarts);
    std::uint32_t h = Hash(a.uuid, Hash(key));
    for (;;) {
        // Positive as a signed 32-bit number too: callers take a handle above 0 as a real one.
        const std::uint32_t id = (h & 0x7FFFFFFFu) != 0 ? (h & 0x7FFFFFFFu) : 1;
        if (std::none_of(taken.begin(), taken.end(), [&](const Active& o) { return o.id == id; }))
            return id;
        h = h * 16777619u + 1;
    }
}

NetworkManagerBackend::Active* NetworkManagerBackend::find(std::uint32_t id, bool dropVanished)
{
    update(dropVanished);
    const auto it = std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.id == id; });
    return it != active_.end() ? &*it : nullptr;
}

int NetworkManagerBackend::entries(std::vector<std::string>& names)
{
    names.clear();
    const std::shared_ptr<const nm::Snapshot> s = current();
    if (s->profilesKnown) {
        toldNoAnswer_ = false;
        const std::vector<nm::ProfileInfo> profiles = nm::DialableProfiles(s->profiles);
        listed_ = nm::ListedNames(profiles);
        for (std::size_t i = 0; i < listed_.size(); ++i)
            listedUuids_[listed_[i]] = profiles[i].uuid;
    } else if (listed_.empty() && (!s->read || !s->owner.isEmpty()) && !toldNoAnswer_) {
        // It runs but has not answered (yet): a hung service, not a machine without profiles.
        // Said once; a list asked for again meanwhile is the empty one known.
        toldNoAnswer_ = true;
        return s->failure.isEmpty() ? ErrorTimeout : nm::CodeForDBusError(s->failure);
    }
    names = listed_; // (gone from the bus: as last known)
    return 0;
}

int NetworkManagerBackend::connections(std::vector<BackendConnection>& active)
{
    active.clear();
    update(true, true);
    for (const Active& a : active_)
        if (a.online)
            active.push_back({a.id, a.entryName, a.deviceType, a.interfaceName});
    return 0;
}

int NetworkManagerBackend::state(std::uint32_t id, LinkState& state)
{
    state = LinkState::Disconnected;
    const Active* a = find(id);
    if (!a)
        return 0;
    // The connection a dial waits for is still being dialled until the dial has returned.
    if (a->state == nm::ActiveActivated && !(dialling_ && a->path == dialPath_))
        state = LinkState::Connected;
    else if (a->state == nm::ActiveActivating || a->state == nm::ActiveActivated)
        state = LinkState::Dialling;
    return 0;
}

int NetworkManagerBackend::statistics(std::uint32_t id, LinkCounters& counters)
{
    // An interface that went since the enumeration still answers, with the last figures.
    Active* a = find(id, false);
    if (!a)
        return ErrorInvalidHandle;
    if (!a->interfaceName.empty() && !a->vanished) {
        LinkCounters raw;
        if (ReadInterfaceCounters(config_.sysClassNet, a->interfaceName, raw)
            && InterfaceIndex(config_.sysClassNet, a->interfaceName).value_or(0) == a->ifindex)
            advance(*a, raw);
        else
            a->vanished = true; // ended: the next enumeration no longer lists it
    }
    counters = a->reported;
    counters.bitsPerSecond = a->vanished ? 0 : InterfaceBitsPerSecond(config_.sysClassNet, a->interfaceName);
    const std::int64_t since = MonotonicMs() - a->sinceMs;
    counters.connectDurationMs = since > 0 ? static_cast<std::uint64_t>(since) : 0;
    return 0;
}

std::string NetworkManagerBackend::connectionDetails(std::uint32_t id)
{
    const Active* a = find(id);
    if (!a)
        return {};
    std::string details = "Metered: " + nm::MeteredText(a->metered).toStdString();
    if (!a->counts) {
        const auto counted = std::find_if(active_.rbegin(), active_.rend(), [](const Active& o) { return o.counts; });
        const std::string other =
            counted != active_.rend() ? counted->entryName + " (" + counted->interfaceName + ")" : "another line";
        details += a->tunnel ? "\nNot counted: its traffic is carried inside " + other + ", which counts it"
                             : "\nNot counted: the Internet traffic runs through " + other + ", which counts it";
    }
    if (!a->wholeName.empty())
        details += "\nName: " + a->wholeName;
    return details;
}

std::optional<nm::ProfileInfo> NetworkManagerBackend::resolve(const std::string& entry)
{
    const std::shared_ptr<const nm::Snapshot> s = current();
    const std::vector<nm::ProfileInfo> profiles = nm::DialableProfiles(s->profiles);
    const std::vector<std::string> names = nm::ListedNames(profiles);
    // As listed now; a name listed before (a rename since) by its UUID; then the plain name.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == entry)
            return profiles[i];
    const auto before = listedUuids_.find(entry);
    if (before != listedUuids_.end())
        for (const nm::ProfileInfo& p : profiles)
            if (p.uuid == before->second)
                return p;
    for (const nm::ProfileInfo& p : profiles)
        if (p.id.toStdString() == entry)
            return p;
    return std::nullopt;
}

int NetworkManagerBackend::dialParams(const std::string& entry, DialCredentials& credentials)
{
    // NetworkManager keeps the secrets and asks its agents for them; nothing is handed over.
    credentials = DialCredentials{};
    if (current()->owner.isEmpty())
        return ErrorNoService;
    return resolve(entry) ? 0 : ErrorCannotFindEntry;
}

int NetworkManagerBackend::dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id)
{
    (void)credentials;
    id = 0;
    if (dialling_)
        return static_cast<int>(ras::ERROR_DIAL_ALREADY_IN_PROGRESS);
    const std::shared_ptr<const nm::Snapshot> s = current();
    if (s->owner.isEmpty())
        return ErrorNoService;
    const std::optional<nm::ProfileInfo> profile = resolve(entry);
    if (!profile)
        return ErrorCannotFindEntry;
    update();
    for (const Active& a : active_) {
        if (a.uuid == profile->uuid && a.state == nm::ActiveActivated) {
            id = a.id; // already connected: the existing connection, as the service answers
            return 0;
        }
    }
    // The device that offers the profile; "/" lets NetworkManager choose (and is right for VPNs).
    QString device = QStringLiteral("/");
    for (const nm::DeviceInfo& d : s->devices) {
        if (!d.available.contains(profile->path))
            continue;
        device = d.path;
        // The counters before the link comes up are where the new connection starts.
        LinkCounters raw;
        const std::optional<int> ifindex = InterfaceIndex(config_.sysClassNet, d.interfaceName.toStdString());
        if (ifindex && ReadInterfaceCounters(config_.sysClassNet, d.interfaceName.toStdString(), raw))
            lastRead_[*ifindex] = raw;
        break;
    }

    // From here the event loop runs: anything may happen meanwhile, a poll, a hang-up, the
    // program's end; a second dial is refused until this one returns.
    const std::weak_ptr<int> alive = alive_;
    dialling_ = true;
    struct Done {
        NetworkManagerBackend* self;
        std::weak_ptr<int> alive;
        ~Done()
        {
            if (!alive.expired()) {
                self->dialling_ = false;
                self->dialPath_.clear();
            }
        }
    } done{this, alive};
    const std::uint64_t signalsBefore = s->signals;
    bool interrupted = false;
    const nm::Answer started = nm::CallInEventLoop(
        callBus_, nm::ManagerPath, nm::ManagerInterface, QStringLiteral("ActivateConnection"),
        {Path(profile->path), Path(device), Path(QStringLiteral("/"))}, config_.dialTimeLimitMs, &interrupted);
    if (alive.expired() || interrupted)
        return ErrorInterrupted;
    reader_->requestRefresh();
    if (!started.ok())
        return nm::CodeForDBusError(started.error);
    const QString activePath = started.values.isEmpty() ? QString() : nm::PathOf(started.values.at(0));
    dialPath_ = activePath;
    return waitForActivation(activePath, device, signalsBefore, id);
}

int NetworkManagerBackend::waitForActivation(const QString& activePath, const QString& devicePath,
                                             std::uint64_t signalsBefore, std::uint32_t& id)
{
    const std::weak_ptr<int> alive = alive_;
    QElapsedTimer clock;
    clock.start();
    const std::uint64_t ticket = reader_->requestRefresh();
    qint64 asked = 0;
    for (;;) {
        const std::shared_ptr<const nm::Snapshot> s = reader_->snapshot();
        const auto change = s->activeChanges.constFind(activePath);
        const bool changed = change != s->activeChanges.constEnd() && change->sequence > signalsBefore;
        if (changed && change->state >= nm::ActiveDeactivating)
            return activationFailure(activePath, devicePath, signalsBefore);
        if (s->answered >= ticket && s->complete) {
            const auto it = std::find_if(s->active.begin(), s->active.end(),
                                         [&](const nm::ActiveInfo& a) { return a.path == activePath; });
            if (it == s->active.end() || it->state >= nm::ActiveDeactivating)
                return activationFailure(activePath, devicePath, signalsBefore); // gone: it failed
            if (it->state == nm::ActiveActivated) {
                // With the kernel's routes: a second line's route out is only there (NetworkManager
                // marks one default), and the id returned must be the connection's from now on.
                update(true, true);
                for (const Active& a : active_)
                    if (a.path == activePath)
                        id = a.id;
                // Up, but not a line of its own (a VPN whose traffic its device's connection
                // counts): a success without a connection of its own.
                return 0;
            }
        }
        if (clock.elapsed() >= config_.dialTimeLimitMs) {
            // Given up: the half-made connection is taken down again, so it does not come up
            // later unasked.
            nm::CallInEventLoop(callBus_, nm::ManagerPath, nm::ManagerInterface, QStringLiteral("DeactivateConnection"),
                                {Path(activePath)}, config_.callTimeLimitMs);
            if (alive.expired())
                return ErrorTimeout;
            reader_->requestRefresh();
            return ErrorTimeout;
        }
        if (clock.elapsed() - asked >= RefreshEveryMs) {
            asked = clock.elapsed();
            reader_->requestRefresh();
        }
        if (!nm::RunEventLoopFor(LoopStepMs) || alive.expired())
            return ErrorInterrupted;
    }
}

int NetworkManagerBackend::activationFailure(const QString& activePath, const QString& devicePath,
                                             std::uint64_t signalsBefore)
{
    const std::weak_ptr<int> alive = alive_;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The signal with the reason may still be on its way to the reader.
        const std::shared_ptr<const nm::Snapshot> s = reader_->snapshot();
        const auto change = s->activeChanges.constFind(activePath);
        const unsigned activeReason =
            change != s->activeChanges.constEnd() && change->sequence > signalsBefore ? change->reason : 0;
        const auto failure = s->deviceFailures.constFind(devicePath);
        const unsigned deviceReason =
            failure != s->deviceFailures.constEnd() && failure->sequence > signalsBefore ? failure->reason : 0;
        if (activeReason != 0 || clock.elapsed() >= ReasonWaitMs)
            return nm::CodeForActivationFailure(activeReason, deviceReason);
        if (!nm::RunEventLoopFor(LoopStepMs) || alive.expired())
            return nm::CodeForActivationFailure(activeReason, deviceReason);
    }
}

int NetworkManagerBackend::hangUp(std::uint32_t id)
{
    const Active* a = find(id);
    if (!a)
        return ErrorInvalidHandle;
    if (owner_.isEmpty())
        return ErrorNoService;
    // Only a counted line that carries Internet traffic ends; a LAN-only one, or one whose
    // traffic another line counts, stays up.
    const QStringList paths = a->counts ? a->routedPaths : QStringList();
    const std::weak_ptr<int> alive = alive_;
    int code = 0;
    for (const QString& path : paths) {
        // The event loop runs meanwhile: nothing of active_ is held across the call.
        bool interrupted = false;
        const nm::Answer done =
            nm::CallInEventLoop(callBus_, nm::ManagerPath, nm::ManagerInterface, QStringLiteral("DeactivateConnection"),
                                {Path(path)}, config_.callTimeLimitMs, &interrupted);
        if (alive.expired())
            return code;
        if (interrupted)
            return ErrorInterrupted;
        // Ended meanwhile by someone else: it is down, as asked.
        const bool gone = done.error.endsWith(QLatin1String(".ConnectionNotActive"))
            || done.error.endsWith(QLatin1String(".UnknownObject"));
        if (!done.ok() && !gone && code == 0)
            code = nm::CodeForDBusError(done.error);
    }
    reader_->requestRefresh();
    return code;
}

bool NetworkManagerBackend::modemActivating()
{
    update();
    return std::any_of(active_.begin(), active_.end(),
                       [](const Active& a) { return a.deviceType == "modem" && a.state == nm::ActiveActivating; });
}

InternetConnectedState* NetworkManagerBackend::internetState()
{
    if (!internetState_)
        internetState_ = std::make_unique<nm::InternetState>(*this);
    return internetState_.get();
}

} // namespace nettal
