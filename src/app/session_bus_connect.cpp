/*
 * Connects to the D-Bus session bus on a detached thread, because connectToBus can block for as
 * long as the bus does not answer. Object and thread share one Shared block, through which wait()
 * and cancel() meet the result. A count of unfinished threads lets the program's end bypass a
 * connect that hangs.
 */
#include "app/session_bus_connect.h"

#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace nettal {

namespace {

// Counts connects whose threads have not ended, of every program state this process held: a
// thread outlives the state that started it.
std::atomic<int>& connectsUnderway()
{
    static std::atomic<int> count{0};
    return count;
}

} // namespace

struct SessionBusConnect::Shared {
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<QDBusConnection> connection;
    std::function<void(QDBusConnection)> connected;
    bool abandoned = false; // cancelled before the connect ended: nobody takes the connection
};

// Looks only for an address or a socket file; a bus found this way may still not answer.
bool SessionBusAvailable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

SessionBusConnect::SessionBusConnect(const QString& connectionName, std::function<void(QDBusConnection)> connected)
    : shared_(std::make_shared<Shared>())
{
    shared_->connected = std::move(connected);
    // Counted before the thread starts, so a check right after construction already sees it.
    ++connectsUnderway();
    // The copied shared_ptr keeps the block alive when the object is destroyed before the connect
    // ends.
    std::thread([shared = shared_, connectionName] {
        const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
        {
            const std::lock_guard lock(shared->mutex);
            shared->connection = bus;
            // Under the lock: cancel() waits for a call under way.
            if (shared->connected)
                shared->connected(bus);
        }
        if (shared->abandoned)
            QDBusConnection::disconnectFromBus(connectionName);
        shared->ended.notify_all();
        --connectsUnderway();
    }).detach();
}

SessionBusConnect::~SessionBusConnect() { cancel(); }

// Gives nullopt when the limit passes first. A failed connect also yields a value, so the caller
// has to test isConnected().
std::optional<QDBusConnection> SessionBusConnect::wait(int limitMs)
{
    std::unique_lock lock(shared_->mutex);
    shared_->ended.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return shared_->connection.has_value(); });
    return shared_->connection;
}

// Once this returns, the callback is neither running nor will it run. It must not be called from
// the callback itself, which holds the same mutex.
void SessionBusConnect::cancel()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->connected = nullptr;
    shared_->abandoned = !shared_->connection;
}

bool SessionBusConnectHangs() { return connectsUnderway() > 0; }

void EndNowIfBusHangs(int code)
{
    if (!SessionBusConnectHangs())
        return;
    // _exit does not flush the stdio buffers, so output still held there would be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

} // namespace nettal
