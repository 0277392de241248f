#include "monitor/backends/networkmanager/networkmanager_backend.h"

#include "monitor/backends/interface_counters.h"
#include "monitor/backends/networkmanager/nm_bus.h"
#include "monitor/backends/networkmanager/nm_internet_state.h"
#include "monitor/backends/networkmanager/nm_mapping.h"
#include "monitor/backends/networkmanager/nm_names.h"
#include "monitor/backends/networkmanager/nm_signal_watcher.h"
#include "monitor/ras/ras_error_codes.h"

#include <QDBusObjectPath>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace nettal {

namespace {

constexpr int ErrorNoService = ras::ERROR_RASMAN_CANNOT_INITIALIZE;
constexpr int ErrorInvalidHandle = ras::ERROR_INVALID_PORT_HANDLE;
constexpr int ErrorCannotFindEntry = ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
constexpr int StatePollMs = 100;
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

// Every back end has a connection of its own, by a name no other one uses.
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

} // namespace

bool NetworkManagerBackend::Counts(const Active& a)
{
    // Not lines out: the loopback, the ports of a bridge or bond (their controller counts the
    // traffic), and links made by other programs that carry no default route (a container
    // bridge, whose traffic leaves through the real line again).
    if (a.type == QLatin1String("loopback") || a.port)
        return false;
    return !a.external || a.carriesDefaultRoute;
}

NetworkManagerBackend::NetworkManagerBackend(NetworkManagerConfig config)
    : config_(std::move(config)), address_(SystemBusAddress(config_.busAddress)), bus_(QString())
{
    ensureBus();
    refreshIfChanged();
}

NetworkManagerBackend::~NetworkManagerBackend()
{
    internetState_.reset();
    watcher_.reset();
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool NetworkManagerBackend::CanStart(const NetworkManagerConfig& config, std::string& reason)
{
    const QString name = NewConnectionName();
    bool running = false;
    {
        const QDBusConnection bus = QDBusConnection::connectToBus(SystemBusAddress(config.busAddress), name);
        if (!bus.isConnected())
            reason = "the system bus cannot be reached (" + bus.lastError().message().toStdString() + ")";
        else if (nm::OwnerOf(bus).isEmpty())
            reason = "NetworkManager does not run (it has no owner on the system bus)";
        else
            running = true;
    }
    QDBusConnection::disconnectFromBus(name);
    return running;
}

bool NetworkManagerBackend::ensureBus()
{
    if (bus_.isConnected() && watcher_)
        return true;
    // The bus itself went away (or never came): a new connection, and new subscriptions.
    watcher_.reset();
    if (!connectionName_.isEmpty())
        QDBusConnection::disconnectFromBus(connectionName_);
    connectionName_ = NewConnectionName();
    bus_ = QDBusConnection::connectToBus(address_, connectionName_);
    if (!bus_.isConnected())
        return false;
    watcher_ = std::make_unique<nm::SignalWatcher>(bus_);
    stale_ = true;
    return true;
}

bool NetworkManagerBackend::present()
{
    refreshIfChanged();
    return !owner_.isEmpty();
}

void NetworkManagerBackend::refreshIfChanged()
{
    if (!ensureBus()) {
        owner_.clear();
        ownerLost_ = true;
        return;
    }
    if (!stale_ && watcher_->generation() == seenGeneration_)
        return;
    stale_ = !refresh();
}

bool NetworkManagerBackend::refresh()
{
    // Taken first: a change during the calls below makes the next poll read again.
    const std::uint64_t generation = watcher_->generation();
    const QString owner = nm::OwnerOf(bus_);
    seenGeneration_ = generation;
    if (owner.isEmpty()) {
        // Gone: nothing is known to have ended, so the connections stay while their
        // interfaces do.
        if (!owner_.isEmpty())
            ownerLost_ = true;
        owner_.clear();
        std::erase_if(active_, [&](const Active& a) {
            return !a.interfaceName.empty() && InterfaceIndex(config_.sysClassNet, a.interfaceName) != a.ifindex;
        });
        return false;
    }
    const bool restarted = ownerLost_ || (!owner_.isEmpty() && owner != owner_);

    QString error;
    const QStringList paths =
        nm::PathsOf(nm::Get(bus_, nm::ManagerPath, nm::ManagerInterface, QStringLiteral("ActiveConnections"), &error));
    if (!error.isEmpty())
        return false;
    std::vector<Active> found;
    for (const QString& path : paths) {
        Active a;
        if (readActive(path, a) && Counts(a))
            found.push_back(std::move(a)); // (one that ended meanwhile is not)
    }
    // One interface is one line: of the connections on it (a VPN over its base device) the
    // one with the default route counts, else the first.
    std::vector<Active> fresh;
    for (std::size_t i = 0; i < found.size(); ++i) {
        std::size_t chosen = i;
        if (!found[i].interfaceName.empty()) {
            std::size_t first = found.size(), routed = found.size();
            for (std::size_t j = 0; j < found.size(); ++j) {
                if (found[j].interfaceName != found[i].interfaceName)
                    continue;
                first = std::min(first, j);
                if (found[j].carriesDefaultRoute)
                    routed = std::min(routed, j);
            }
            chosen = routed < found.size() ? routed : first;
        }
        if (chosen == i)
            fresh.push_back(found[i]);
    }
    for (Active& a : fresh)
        keepOrStart(a, active_, restarted);
    active_ = std::move(fresh);
    owner_ = owner;
    ownerLost_ = false;
    return true;
}

bool NetworkManagerBackend::readActive(const QString& path, Active& a)
{
    QString error;
    const QVariantMap p = nm::GetAll(bus_, path, nm::ActiveInterface, &error);
    if (!error.isEmpty())
        return false;
    a.path = path;
    a.endings = watcher_->endings(path);
    a.entryName = p.value(QStringLiteral("Id")).toString().toStdString();
    a.uuid = p.value(QStringLiteral("Uuid")).toString();
    a.type = p.value(QStringLiteral("Type")).toString();
    a.deviceType = nm::DeviceTypeOf(a.type);
    a.state = p.value(QStringLiteral("State")).toUInt();
    a.carriesDefaultRoute = p.value(QStringLiteral("Default")).toBool() || p.value(QStringLiteral("Default6")).toBool();
    a.external = (p.value(QStringLiteral("StateFlags")).toUInt() & ActivationExternal) != 0;
    const QString controller = nm::PathOf(p.value(QStringLiteral("Master")));
    a.port = !controller.isEmpty() && controller != QLatin1String("/");
    const QStringList devices = nm::PathsOf(p.value(QStringLiteral("Devices")));
    if (!devices.isEmpty()) {
        const QVariantMap d = nm::GetAll(bus_, devices.first(), nm::DeviceInterface);
        QString ip = d.value(QStringLiteral("IpInterface")).toString();
        if (ip.isEmpty())
            ip = d.value(QStringLiteral("Interface")).toString();
        a.interfaceName = ip.toStdString();
        a.metered = d.value(QStringLiteral("Metered")).toUInt();
    }
    a.ifindex = InterfaceIndex(config_.sysClassNet, a.interfaceName).value_or(0);
    return true;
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
        fresh.id = newId(fresh);
        startCounting(fresh);
        return;
    }
    fresh.id = it->id;
    fresh.baseline = it->baseline;
    // An interface made for the link (a PPP one once it is up) starts counting afresh.
    if (fresh.ifindex != it->ifindex || fresh.interfaceName != it->interfaceName)
        startCounting(fresh);
    fresh.sinceMs = it->sinceMs;
}

void NetworkManagerBackend::startCounting(Active& a)
{
    a.sinceMs = MonotonicMs();
    a.baseline = LinkCounters{};
    if (a.ifindex == 0)
        return;
    const auto known = lastRead_.find(a.ifindex);
    if (known != lastRead_.end()) {
        a.baseline = known->second; // read before the connection began
        return;
    }
    LinkCounters raw;
    if (ReadInterfaceCounters(config_.sysClassNet, a.interfaceName, raw)) {
        a.baseline = raw;
        lastRead_[a.ifindex] = raw;
    }
}

std::uint32_t NetworkManagerBackend::newId(const Active& a) const
{
    std::uint32_t h = Hash(a.uuid, Hash(a.path + QLatin1Char('#') + QString::number(a.endings)));
    for (;;) {
        // Positive as a signed 32-bit number too: callers take a handle above 0 as a real one.
        const std::uint32_t id = (h & 0x7FFFFFFFu) != 0 ? (h & 0x7FFFFFFFu) : 1;
        const bool taken = std::any_of(active_.begin(), active_.end(), [&](const Active& o) { return o.id == id; });
        if (!taken)
            return id;
        h = h * 16777619u + 1;
    }
}

NetworkManagerBackend::Active* NetworkManagerBackend::find(std::uint32_t id)
{
    const auto look = [&]() -> Active* {
        const auto it = std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.id == id; });
        return it != active_.end() ? &*it : nullptr;
    };
    if (Active* a = look())
        return a;
    refreshIfChanged();
    return look();
}

int NetworkManagerBackend::entries(std::vector<std::string>& names)
{
    names.clear();
    if (!present()) {
        names = entries_; // as last known
        return 0;
    }
    QString error;
    const nm::Answer list = nm::Call(bus_, nm::SettingsPath, nm::SettingsInterface, QStringLiteral("ListConnections"));
    if (!list.ok() || list.values.isEmpty())
        return nm::CodeForDBusError(list.error);
    for (const QString& path : nm::PathsOf(list.values.at(0))) {
        const nm::Answer s = nm::Call(bus_, path, nm::ProfileInterface, QStringLiteral("GetSettings"));
        if (!s.ok() || s.values.isEmpty())
            continue; // removed meanwhile
        const QString id =
            nm::SettingsOf(s.values.at(0)).value(QStringLiteral("connection")).value(QStringLiteral("id")).toString();
        if (!id.isEmpty())
            names.push_back(id.toStdString());
    }
    entries_ = names;
    return 0;
}

int NetworkManagerBackend::connections(std::vector<BackendConnection>& active)
{
    active.clear();
    refreshIfChanged();
    for (const Active& a : active_)
        active.push_back({a.id, a.entryName, a.deviceType, a.interfaceName});
    return 0;
}

int NetworkManagerBackend::state(std::uint32_t id, LinkState& state)
{
    state = LinkState::Disconnected;
    const Active* a = find(id);
    if (!a)
        return 0;
    if (a->state == nm::ActiveActivated)
        state = LinkState::Connected;
    else if (a->state == nm::ActiveActivating)
        state = LinkState::Dialling;
    return 0;
}

int NetworkManagerBackend::statistics(std::uint32_t id, LinkCounters& counters)
{
    Active* a = find(id);
    if (!a)
        return ErrorInvalidHandle;
    counters = LinkCounters{};
    if (!a->interfaceName.empty()) {
        LinkCounters raw;
        if (!ReadInterfaceCounters(config_.sysClassNet, a->interfaceName, raw))
            return ErrorInvalidHandle;
        lastRead_[a->ifindex] = raw;
        counters = CountersSince(raw, a->baseline);
        counters.bitsPerSecond = InterfaceBitsPerSecond(config_.sysClassNet, a->interfaceName);
    }
    const std::int64_t since = MonotonicMs() - a->sinceMs;
    counters.connectDurationMs = since > 0 ? static_cast<std::uint64_t>(since) : 0;
    return 0;
}

std::string NetworkManagerBackend::connectionDetails(std::uint32_t id)
{
    const Active* a = find(id);
    if (!a)
        return {};
    return "Metered: " + nm::MeteredText(a->metered).toStdString();
}

QString NetworkManagerBackend::profilePath(const std::string& entry, int& code)
{
    code = 0;
    const nm::Answer list = nm::Call(bus_, nm::SettingsPath, nm::SettingsInterface, QStringLiteral("ListConnections"));
    if (!list.ok() || list.values.isEmpty()) {
        code = nm::CodeForDBusError(list.error);
        return {};
    }
    const QString wanted = QString::fromStdString(entry);
    for (const QString& path : nm::PathsOf(list.values.at(0))) {
        const nm::Answer s = nm::Call(bus_, path, nm::ProfileInterface, QStringLiteral("GetSettings"));
        if (s.ok() && !s.values.isEmpty()
            && nm::SettingsOf(s.values.at(0)).value(QStringLiteral("connection")).value(QStringLiteral("id")).toString()
                == wanted)
            return path;
    }
    code = ErrorCannotFindEntry;
    return {};
}

QString NetworkManagerBackend::deviceFor(const QString& profile)
{
    // The device that offers the profile; "/" lets NetworkManager choose (and is right for VPNs).
    const nm::Answer devices = nm::Call(bus_, nm::ManagerPath, nm::ManagerInterface, QStringLiteral("GetDevices"));
    if (devices.ok() && !devices.values.isEmpty())
        for (const QString& device : nm::PathsOf(devices.values.at(0)))
            if (nm::PathsOf(nm::Get(bus_, device, nm::DeviceInterface, QStringLiteral("AvailableConnections")))
                    .contains(profile))
                return device;
    return QStringLiteral("/");
}

int NetworkManagerBackend::dialParams(const std::string& entry, DialCredentials& credentials)
{
    // NetworkManager keeps the secrets and asks its agents for them; nothing is handed over.
    credentials = DialCredentials{};
    if (!present())
        return ErrorNoService;
    int code = 0;
    profilePath(entry, code);
    return code;
}

int NetworkManagerBackend::dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id)
{
    (void)credentials;
    id = 0;
    if (!present())
        return ErrorNoService;
    int code = 0;
    const QString profile = profilePath(entry, code);
    if (profile.isEmpty())
        return code;
    for (const Active& a : active_) {
        if (a.entryName == entry && a.state == nm::ActiveActivated) {
            id = a.id; // already connected: the existing connection, as the service answers
            return 0;
        }
    }
    const QString device = deviceFor(profile);
    if (device != QLatin1String("/")) {
        // The counters before the link comes up are where the new connection starts.
        const QVariantMap d = nm::GetAll(bus_, device, nm::DeviceInterface);
        QString ip = d.value(QStringLiteral("IpInterface")).toString();
        if (ip.isEmpty())
            ip = d.value(QStringLiteral("Interface")).toString();
        LinkCounters raw;
        const std::optional<int> ifindex = InterfaceIndex(config_.sysClassNet, ip.toStdString());
        if (ifindex && ReadInterfaceCounters(config_.sysClassNet, ip.toStdString(), raw))
            lastRead_[*ifindex] = raw;
    }
    const nm::Answer started =
        nm::Call(bus_, nm::ManagerPath, nm::ManagerInterface, QStringLiteral("ActivateConnection"),
                 {QVariant::fromValue(QDBusObjectPath(profile)), QVariant::fromValue(QDBusObjectPath(device)),
                  QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))},
                 std::max(config_.dialTimeLimitMs, nm::CallTimeLimitMs));
    stale_ = true;
    if (!started.ok())
        return nm::CodeForDBusError(started.error);
    const QString activePath = started.values.isEmpty() ? QString() : nm::PathOf(started.values.at(0));
    return waitForActivation(activePath, device, id);
}

int NetworkManagerBackend::waitForActivation(const QString& activePath, const QString& devicePath, std::uint32_t& id)
{
    QElapsedTimer clock;
    clock.start();
    const auto failed = [&](unsigned activeReason) {
        // The signal with the reason may still be on its way to the watcher's thread.
        for (int waited = 0; activeReason == 0 && waited < 5; ++waited) {
            watcher_->waitForChange(watcher_->generation(), 60);
            if (const auto change = watcher_->activeChange(activePath))
                activeReason = change->reason;
        }
        unsigned deviceReason = 0;
        if (const auto f = watcher_->deviceFailure(devicePath))
            deviceReason = f->reason;
        return nm::CodeForActivationFailure(activeReason, deviceReason);
    };
    for (;;) {
        const std::uint64_t generation = watcher_->generation();
        unsigned state = 0;
        unsigned reason = 0;
        if (const auto change = watcher_->activeChange(activePath)) {
            state = change->state;
            reason = change->reason;
        }
        if (state != nm::ActiveActivated && state < nm::ActiveDeactivating) {
            QString error;
            const QVariant now = nm::Get(bus_, activePath, nm::ActiveInterface, QStringLiteral("State"), &error);
            if (!error.isEmpty())
                return failed(reason); // the activation object is gone: it failed
            state = std::max(state, now.toUInt());
        }
        if (state == nm::ActiveActivated) {
            stale_ = true;
            refreshIfChanged();
            for (const Active& a : active_)
                if (a.path == activePath)
                    id = a.id;
            // Up, but not a line of its own (a VPN whose traffic its device's connection
            // counts): a success without a connection of its own.
            return 0;
        }
        if (state >= nm::ActiveDeactivating)
            return failed(reason);
        if (clock.elapsed() >= config_.dialTimeLimitMs) {
            // Given up: the half-made connection is taken down again, so it does not come up
            // later unasked.
            nm::Call(bus_, nm::ManagerPath, nm::ManagerInterface, QStringLiteral("DeactivateConnection"),
                     {QVariant::fromValue(QDBusObjectPath(activePath))});
            stale_ = true;
            return static_cast<int>(ras::ERROR_REQUEST_TIMEOUT);
        }
        watcher_->waitForChange(generation, StatePollMs);
    }
}

int NetworkManagerBackend::hangUp(std::uint32_t id)
{
    const Active* a = find(id);
    if (!a)
        return ErrorInvalidHandle;
    if (owner_.isEmpty())
        return ErrorNoService;
    const nm::Answer done =
        nm::Call(bus_, nm::ManagerPath, nm::ManagerInterface, QStringLiteral("DeactivateConnection"),
                 {QVariant::fromValue(QDBusObjectPath(a->path))});
    stale_ = true;
    return done.ok() ? 0 : nm::CodeForDBusError(done.error);
}

bool NetworkManagerBackend::modemActivating()
{
    refreshIfChanged();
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
