/*
 * Records NetworkManager's signals on one thread and counts them for callers on others. A slot
 * first stores what the signal said, if anything, then calls bump(), which raises the generation
 * and wakes waitForChange(); the caller can then ask activeChange(), deviceFailure() or endings()
 * for details. The mutex guards the three hashes, while the generation is atomic so that it can be
 * read without it.
 */
#include "monitor/backends/networkmanager/nm_signal_watcher.h"

#include "monitor/backends/networkmanager/nm_names.h"

#include <QDBusObjectPath>
#include <QThread>

#include <chrono>

namespace nettal::nm {

namespace {
constexpr unsigned DeviceFailed = 120; // NMDeviceState FAILED
}

SignalWatcher::SignalWatcher(const QDBusConnection& bus) : bus_(bus)
{
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("NetworkManager signals"));
    // Moved before the subscriptions, so their slots run on this thread even while the creating
    // thread is blocked.
    moveToThread(thread_);
    thread_->start();

    const QString any; // an empty path matches every object
    bus_.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), {Service}, QString(), this,
                 SLOT(ownerChanged(QString, QString, QString)));
    // NetworkManager's properties: the standard signal and its own older one.
    bus_.connect(Service, ManagerPath, PropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                 SLOT(somethingChanged(QDBusMessage)));
    bus_.connect(Service, ManagerPath, ManagerInterface, QStringLiteral("PropertiesChanged"), this,
                 SLOT(somethingChanged(QDBusMessage)));
    bus_.connect(Service, SettingsPath, SettingsInterface, QStringLiteral("NewConnection"), this,
                 SLOT(somethingChanged(QDBusMessage)));
    bus_.connect(Service, SettingsPath, SettingsInterface, QStringLiteral("ConnectionRemoved"), this,
                 SLOT(somethingChanged(QDBusMessage)));
    bus_.connect(Service, any, ActiveInterface, QStringLiteral("StateChanged"), this,
                 SLOT(activeStateChanged(QDBusMessage)));
    bus_.connect(Service, any, DeviceInterface, QStringLiteral("StateChanged"), this,
                 SLOT(deviceStateChanged(QDBusMessage)));
    bus_.connect(Service, any, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                 QStringLiteral("InterfacesRemoved"), this, SLOT(objectRemoved(QDBusMessage)));
}

SignalWatcher::~SignalWatcher()
{
    // After wait() no slot can be running, so the members may be destroyed from the calling
    // thread.
    thread_->quit();
    thread_->wait();
    delete thread_;
}

void SignalWatcher::bump()
{
    {
        // Raised under the mutex, or a waiter that has just tested the number and not yet gone to
        // sleep would miss the wake-up.
        const std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
    }
    changed_.notify_all();
}

bool SignalWatcher::waitForChange(std::uint64_t seen, int ms)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The caller takes seen before it looks at the state: with seen 7 and the generation already
    // at 8, this returns at once. The generation starts at 1, so a seen of 0 does not wait.
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return generation_.load() != seen; });
}

std::optional<SignalWatcher::StateChange> SignalWatcher::activeChange(const QString& path) const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = active_.constFind(path);
    // A copy, since the entry may change once the lock is released; nullopt means that no such
    // signal has been heard for the path.
    return it != active_.constEnd() ? std::optional<StateChange>(*it) : std::nullopt;
}

std::optional<SignalWatcher::StateChange> SignalWatcher::deviceFailure(const QString& path) const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    // Only changes to the failed state are stored, so an entry stays after the device has
    // recovered, until its next failure.
    const auto it = deviceFailures_.constFind(path);
    return it != deviceFailures_.constEnd() ? std::optional<StateChange>(*it) : std::nullopt;
}

unsigned SignalWatcher::endings(const QString& path) const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return endings_.value(path, 0);
}

void SignalWatcher::ownerChanged(const QString&, const QString&, const QString&) { bump(); }

void SignalWatcher::somethingChanged(const QDBusMessage&) { bump(); }

void SignalWatcher::activeStateChanged(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    if (args.size() >= 2) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const StateChange change{args.at(0).toUInt(), args.at(1).toUInt()};
        active_.insert(message.path(), change);
        if (change.state == ActiveDeactivated)
            ++endings_[message.path()];
    }
    // Called after the block, since bump() locks the same mutex, which one thread cannot lock
    // twice. The order also lets a woken waiter find the change stored.
    bump();
}

void SignalWatcher::deviceStateChanged(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    if (args.size() >= 3 && args.at(0).toUInt() == DeviceFailed) {
        const std::lock_guard<std::mutex> lock(mutex_);
        deviceFailures_.insert(message.path(), {args.at(0).toUInt(), args.at(2).toUInt()});
    }
    bump();
}

void SignalWatcher::objectRemoved(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    if (!args.isEmpty()) {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++endings_[qvariant_cast<QDBusObjectPath>(args.at(0)).path()];
    }
    bump();
}

} // namespace nettal::nm
