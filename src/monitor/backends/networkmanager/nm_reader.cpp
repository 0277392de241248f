/*
 * Keeps a snapshot of NetworkManager's state up to date from a thread of its own. Bus signals
 * reach the agent's slots, which note what changed and schedule one read; the read fills working_
 * with blocking calls and publishes a copy of it. working_, endings_ and the dirty flag are
 * touched on the reader's thread only, so they need no lock; the mutex guards just the published
 * pointer that other threads take.
 */
#include "monitor/backends/networkmanager/nm_reader.h"

#include "monitor/backends/networkmanager/nm_bus.h"
#include "monitor/backends/networkmanager/nm_names.h"
#include "monitor/backends/networkmanager/nm_reader_agent.h"

#include <QDBusObjectPath>
#include <QThread>

#include <chrono>
#include <vector>

namespace nettal::nm {

namespace {

constexpr unsigned DeviceFailed = 120; // NMDeviceState FAILED
constexpr int RetryMs = 1000; // after a read that timed out

QString NewConnectionName()
{
    // connectToBus hands back an existing connection when its name is in use, so every reader in
    // the process needs a different name; the counter is atomic because readers may be made on
    // different threads.
    static std::atomic<int> count{0};
    return QStringLiteral("nettal-networkmanager-reader-%1").arg(++count);
}

struct SignalHook {
    QString service;
    QString path; // empty: every object
    QString interface;
    QString name;
    QStringList argumentMatch;
    const char* slot;
};

// The signals the reader follows.
const std::vector<SignalHook>& SignalHooks()
{
    // One table serves both start and stop, so each subscription is undone with the very arguments
    // it was made with.
    static const std::vector<SignalHook> hooks = {
        {QStringLiteral("org.freedesktop.DBus"),
         QStringLiteral("/org/freedesktop/DBus"),
         QStringLiteral("org.freedesktop.DBus"),
         QStringLiteral("NameOwnerChanged"),
         {Service},
         SLOT(ownerChanged(QString, QString, QString))},
        // Every property of every object: the manager, the devices (Metered, IpInterface), the
        // active connections (State, Default). Filtered in the slot.
        {Service,
         {},
         PropertiesInterface,
         QStringLiteral("PropertiesChanged"),
         {},
         SLOT(propertiesChanged(QDBusMessage))},
        {Service,
         ManagerPath,
         ManagerInterface,
         QStringLiteral("PropertiesChanged"),
         {},
         SLOT(somethingChanged(QDBusMessage))},
        {Service,
         SettingsPath,
         SettingsInterface,
         QStringLiteral("NewConnection"),
         {},
         SLOT(profilesChanged(QDBusMessage))},
        {Service,
         SettingsPath,
         SettingsInterface,
         QStringLiteral("ConnectionRemoved"),
         {},
         SLOT(profilesChanged(QDBusMessage))},
        {Service, {}, ProfileInterface, QStringLiteral("Updated"), {}, SLOT(profilesChanged(QDBusMessage))},
        {Service, {}, ProfileInterface, QStringLiteral("Removed"), {}, SLOT(profilesChanged(QDBusMessage))},
        {Service, {}, ActiveInterface, QStringLiteral("StateChanged"), {}, SLOT(activeStateChanged(QDBusMessage))},
        {Service, {}, DeviceInterface, QStringLiteral("StateChanged"), {}, SLOT(deviceStateChanged(QDBusMessage))},
        {Service,
         {},
         QStringLiteral("org.freedesktop.DBus.ObjectManager"),
         QStringLiteral("InterfacesRemoved"),
         {},
         SLOT(objectRemoved(QDBusMessage))},
    };
    return hooks;
}

} // namespace

// --- Reader (any thread) ---

Reader::Reader(const QString& busAddress, int callTimeLimitMs) : snapshot_(std::make_shared<Snapshot>())
{
    // The agent gets no parent, since an object with one cannot be moved to another thread. Its
    // start is queued rather than called, so that its timer and bus connection come into being on
    // the reader's thread.
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("NetworkManager reader"));
    agent_ = new ReaderAgent(*this, busAddress, callTimeLimitMs);
    agent_->moveToThread(thread_);
    thread_->start();
    QMetaObject::invokeMethod(agent_, "start", Qt::QueuedConnection);
}

Reader::~Reader()
{
    // Blocks until a read in progress has finished and stop has run, so it must not be called on
    // the reader's thread, where it would wait for itself. The agent is deleted only after its
    // thread has ended, when no slot can be running.
    QMetaObject::invokeMethod(agent_, "stop", Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete agent_;
    delete thread_;
}

std::shared_ptr<const Snapshot> Reader::snapshot() const
{
    // The lock covers only the copying of the pointer; the caller's snapshot stays alive and
    // unchanged when a newer one is published.
    const std::lock_guard<std::mutex> lock(mutex_);
    return snapshot_;
}

std::uint64_t Reader::requestRefresh()
{
    // A snapshot whose answered has reached the ticket comes from a read begun after this request.
    // With ticket 5, a read already under way publishes 4 and the next one 5.
    const std::uint64_t ticket = ++agent_->requested;
    QMetaObject::invokeMethod(agent_, "scheduleRead", Qt::QueuedConnection);
    return ticket;
}

bool Reader::waitForFirstRead(int ms) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait also ends for a read that failed, because read is set then too: true means that an
    // attempt was made, not that there is data.
    return published_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return snapshot_->read; });
}

void Reader::publish(const Snapshot& s)
{
    // The copy is made before locking, so other threads are held up only for the exchange of
    // pointers. The serial continues from the last published snapshot; the one in working_ is not
    // used.
    auto copy = std::make_shared<Snapshot>(s);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        copy->serial = snapshot_->serial + 1;
        snapshot_ = std::move(copy);
    }
    published_.notify_all();
}

// --- ReaderAgent (the reader's thread) ---

ReaderAgent::ReaderAgent(Reader& owner, QString busAddress, int callTimeLimitMs)
    : owner_(owner), address_(std::move(busAddress)), timeLimitMs_(callTimeLimitMs)
{
}

ReaderAgent::~ReaderAgent() = default;

void ReaderAgent::start()
{
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, &ReaderAgent::scheduleRead);
    name_ = NewConnectionName();
    bus_ = QDBusConnection::connectToBus(address_, name_);
    working_.bus = bus_.isConnected();
    if (!working_.bus) {
        // Marked as read although nothing was, so that waitForFirstRead returns at once instead of
        // using up its time limit.
        working_.read = true;
        working_.failure = bus_.lastError().name();
        owner_.publish(working_);
        return;
    }
    // Subscribed before the first read: a change that happens during that read then leads to
    // another one instead of being missed.
    for (const SignalHook& h : SignalHooks())
        bus_.connect(h.service, h.path, h.interface, h.name, h.argumentMatch, QString(), this, h.slot);
    scheduleRead();
}

void ReaderAgent::stop()
{
    // Everything of this thread goes on this thread: its timers cannot be stopped elsewhere.
    stopped_ = true;
    delete retry_;
    retry_ = nullptr;
    // The hooks go first, while this object lives: the bus's own thread closes the connection
    // later and would otherwise reach this object after it was deleted.
    if (bus_.isConnected())
        for (const SignalHook& h : SignalHooks())
            bus_.disconnect(h.service, h.path, h.interface, h.name, h.argumentMatch, QString(), this, h.slot);
    // This handle is let go first, because a connection closes only when nothing refers to it any
    // longer.
    bus_ = QDBusConnection(QString());
    if (!name_.isEmpty())
        QDBusConnection::disconnectFromBus(name_);
}

void ReaderAgent::scheduleRead()
{
    // A burst of signals before the timer fires costs a single read. The flag is cleared as the
    // read begins, so a signal handled after it schedules a new one.
    if (scheduled_ || stopped_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, &ReaderAgent::read);
}

void ReaderAgent::ownerChanged(const QString&, const QString&, const QString&)
{
    profilesDirty_ = true;
    scheduleRead();
}

void ReaderAgent::somethingChanged(const QDBusMessage&) { scheduleRead(); }

void ReaderAgent::propertiesChanged(const QDBusMessage& message)
{
    // What the back end reads; not the access points' signal strength, the IP or DHCP details.
    const QString interface = message.arguments().value(0).toString();
    // Both prefix tests also accept the interfaces named below them, such as those for particular
    // kinds of device.
    if (interface.startsWith(SettingsInterface))
        profilesDirty_ = true;
    else if (interface != ManagerInterface && !interface.startsWith(DeviceInterface) && interface != ActiveInterface
             && interface != QLatin1String("org.freedesktop.NetworkManager.VPN.Connection"))
        return;
    scheduleRead();
}

void ReaderAgent::profilesChanged(const QDBusMessage&)
{
    profilesDirty_ = true;
    scheduleRead();
}

void ReaderAgent::activeStateChanged(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    if (args.size() >= 2) {
        // The change is published before the read, since the object may be gone by the time it is
        // read and its reason with it. The running number lets a waiting dial tell this change
        // from those before it began.
        const StateChange change{args.at(0).toUInt(), args.at(1).toUInt(), ++working_.signals};
        working_.activeChanges.insert(message.path(), change);
        if (change.state == ActiveDeactivated)
            ++endings_[message.path()];
        owner_.publish(working_);
    }
    scheduleRead();
}

void ReaderAgent::deviceStateChanged(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    // The arguments are the new state, the old state and the reason; only failures are kept, for
    // the reason they carry.
    if (args.size() >= 3 && args.at(0).toUInt() == DeviceFailed) {
        working_.deviceFailures.insert(message.path(), {args.at(0).toUInt(), args.at(2).toUInt(), ++working_.signals});
        owner_.publish(working_);
    }
    scheduleRead();
}

void ReaderAgent::objectRemoved(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    // One connection may add two here, on deactivating and on removal, so the number is a mark and
    // not a count. A path first seen with 0 and used again after both is read with 2, which shows
    // that it is another connection.
    if (!args.isEmpty())
        ++endings_[qvariant_cast<QDBusObjectPath>(args.at(0)).path()];
    scheduleRead();
}

// Besides testing the error, this records it as the failure. Callers give up the whole read on a
// time-out, as a hung service would otherwise cost the full limit for each object: 20 profiles at
// 5 s make 100 s.
bool ReaderAgent::timedOut(const QString& error)
{
    if (!error.endsWith(QLatin1String(".NoReply")) && !error.endsWith(QLatin1String(".Timeout")))
        return false;
    working_.failure = error;
    return true;
}

void ReaderAgent::read()
{
    scheduled_ = false;
    if (stopped_)
        return;
    // Taken before the first call, so that a request arriving during the read is not reported as
    // answered by it.
    const std::uint64_t upTo = requested.load();
    working_.read = true;
    const QString owner = bus_.isConnected() ? OwnerOf(bus_, timeLimitMs_) : QString();
    if (owner != working_.owner) {
        // A new owner (or none): what was read of the old one is no longer its data.
        working_.complete = false;
        // When NetworkManager leaves, the profiles last read stay known; when a new owner appears,
        // they count as unknown until they have been read from it.
        working_.profilesKnown = working_.profilesKnown && owner.isEmpty();
        profilesDirty_ = true;
    }
    working_.owner = owner;
    working_.failure.clear();
    if (!owner.isEmpty()) {
        // A failed read leaves complete as it was, so earlier data of the same owner stays valid.
        // Whatever the failure, a retry follows, and the snapshot is still published so that
        // waiting requests see their answer.
        if (readAll())
            working_.complete = true;
        else if (retry_)
            retry_->start(RetryMs);
    }
    working_.answered = upTo;
    owner_.publish(working_);
}

bool ReaderAgent::readAll()
{
    // (No slot runs during these calls: a blocking call does not run this thread's events.)
    QString error;
    const QVariantMap manager = GetAll(bus_, ManagerPath, ManagerInterface, &error, timeLimitMs_);
    if (!error.isEmpty()) {
        if (!timedOut(error))
            working_.failure = error;
        return false;
    }
    // Works on a copy, so a time-out halfway leaves the earlier devices and connections in place
    // together instead of a mixture.
    Snapshot next = working_;
    next.managerState = manager.value(QStringLiteral("State")).toUInt();
    next.networkingEnabled = manager.value(QStringLiteral("NetworkingEnabled"), true).toBool();
    next.primary = PathOf(manager.value(QStringLiteral("PrimaryConnection")));

    next.devices.clear();
    for (const QString& path : PathsOf(manager.value(QStringLiteral("Devices")))) {
        const QVariantMap d = GetAll(bus_, path, DeviceInterface, &error, timeLimitMs_);
        if (timedOut(error))
            return false;
        if (!error.isEmpty())
            continue; // removed meanwhile
        DeviceInfo info;
        info.path = path;
        info.interfaceName = d.value(QStringLiteral("IpInterface")).toString();
        // IpInterface is empty while the device has no IP interface; the device's own name stands
        // in then.
        if (info.interfaceName.isEmpty())
            info.interfaceName = d.value(QStringLiteral("Interface")).toString();
        info.metered = d.value(QStringLiteral("Metered")).toUInt();
        info.available = PathsOf(d.value(QStringLiteral("AvailableConnections")));
        next.devices.push_back(std::move(info));
    }

    next.active.clear();
    for (const QString& path : PathsOf(manager.value(QStringLiteral("ActiveConnections")))) {
        const QVariantMap p = GetAll(bus_, path, ActiveInterface, &error, timeLimitMs_);
        if (timedOut(error))
            return false;
        if (!error.isEmpty())
            continue; // ended meanwhile
        ActiveInfo a;
        a.path = path;
        a.endings = endings_.value(path, 0);
        a.id = p.value(QStringLiteral("Id")).toString();
        a.uuid = p.value(QStringLiteral("Uuid")).toString();
        a.type = p.value(QStringLiteral("Type")).toString();
        a.profile = PathOf(p.value(QStringLiteral("Connection")));
        a.state = p.value(QStringLiteral("State")).toUInt();
        a.default4 = p.value(QStringLiteral("Default")).toBool();
        a.default6 = p.value(QStringLiteral("Default6")).toBool();
        a.stateFlags = p.value(QStringLiteral("StateFlags")).toUInt();
        // Controller is the newer name of the property; a service without it gives the path as
        // Master.
        a.controller = PathOf(p.value(QStringLiteral("Controller"), p.value(QStringLiteral("Master"))));
        a.devices = PathsOf(p.value(QStringLiteral("Devices")));
        next.active.push_back(std::move(a));
    }
    // Taken over before the profiles are read: if those fail, the devices and connections are
    // fresh all the same, and the dirty flag, still set, makes the retry ask for the profiles
    // again.
    working_ = std::move(next);
    if (profilesDirty_ && !readProfiles())
        return false;
    return true;
}

bool ReaderAgent::readProfiles()
{
    const Answer list =
        Call(bus_, SettingsPath, SettingsInterface, QStringLiteral("ListConnections"), {}, timeLimitMs_);
    if (!list.ok() || list.values.isEmpty()) {
        if (!timedOut(list.error))
            working_.failure = list.error;
        return false;
    }
    // Collected aside, so that a time-out among the profiles keeps the previous list whole.
    std::vector<ProfileInfo> profiles;
    for (const QString& path : PathsOf(list.values.at(0))) {
        const Answer s = Call(bus_, path, ProfileInterface, QStringLiteral("GetSettings"), {}, timeLimitMs_);
        if (timedOut(s.error))
            return false;
        if (!s.ok() || s.values.isEmpty())
            continue; // removed meanwhile
        const ProfileSettings settings = SettingsOf(s.values.at(0));
        const QVariantMap connection = settings.value(QStringLiteral("connection"));
        ProfileInfo info;
        info.path = path;
        info.id = connection.value(QStringLiteral("id")).toString();
        info.uuid = connection.value(QStringLiteral("uuid")).toString();
        info.type = connection.value(QStringLiteral("type")).toString();
        // A profile without a proxy setting gives 0 here, through the empty map.
        info.proxyMethod = settings.value(QStringLiteral("proxy")).value(QStringLiteral("method")).toUInt();
        profiles.push_back(std::move(info));
    }
    working_.profiles = std::move(profiles);
    working_.profilesKnown = true;
    // No change is lost by clearing this now: signals that came in during the calls are still
    // queued, and their slots set it again.
    profilesDirty_ = false;
    return true;
}

} // namespace nettal::nm
