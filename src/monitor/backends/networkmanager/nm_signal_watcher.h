#pragma once

// Listens to NetworkManager's signals on a thread of its own, so that they are heard while
// the user-interface thread is busy (in a dial, which blocks it) and the poll only needs to
// compare a number to know whether anything changed.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

class QThread;

namespace nettal::nm {

class SignalWatcher final : public QObject {
    Q_OBJECT
public:
    struct StateChange {
        unsigned state = 0;
        unsigned reason = 0;
    };

    explicit SignalWatcher(const QDBusConnection& bus);
    ~SignalWatcher() override;

    // Grows with every signal about NetworkManager's state (its owner on the bus included).
    std::uint64_t generation() const { return generation_.load(); }
    // Waits until generation() differs from seen, at most ms; true when it does.
    bool waitForChange(std::uint64_t seen, int ms);

    // The last StateChanged of an active connection or a device object.
    std::optional<StateChange> activeChange(const QString& path) const;
    std::optional<StateChange> deviceFailure(const QString& path) const;
    // How often the object at path was removed or deactivated: a path NetworkManager uses
    // again afterwards is another connection.
    unsigned endings(const QString& path) const;

private Q_SLOTS:
    void ownerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void somethingChanged(const QDBusMessage& message);
    void activeStateChanged(const QDBusMessage& message);
    void deviceStateChanged(const QDBusMessage& message);
    void objectRemoved(const QDBusMessage& message);

private:
    void bump();

    QDBusConnection bus_;
    QThread* thread_ = nullptr;
    std::atomic<std::uint64_t> generation_{1};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    QHash<QString, StateChange> active_;
    QHash<QString, StateChange> deviceFailures_;
    QHash<QString, unsigned> endings_;
};

} // namespace nettal::nm
