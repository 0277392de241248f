#include "platform/session_bus_connect.h"

#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace nettal {

namespace {

using Clock = std::chrono::steady_clock;

// Counts connects whose threads have not ended, of every program state this process held: a
// thread outlives the state that started it.
std::atomic<int>& connectsUnderway()
{
    static std::atomic<int> count{0};
    return count;
}

QByteArray SessionBusAddress()
{
    const QByteArray set = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    return set.isEmpty() ? "unix:path=" + QFile::encodeName(qEnvironmentVariable("XDG_RUNTIME_DIR")) + "/bus" : set;
}

// The socket of a "unix:path=" or "unix:abstract=" address (the first one listed); false for an
// address of another kind.
bool UnixSocketOf(const QByteArray& address, sockaddr_un& socket, socklen_t& size)
{
    const QByteArray first = address.split(';').value(0);
    if (!first.startsWith("unix:"))
        return false;
    for (const QByteArray& pair : first.mid(5).split(',')) {
        const bool abstract = pair.startsWith("abstract=");
        if (!abstract && !pair.startsWith("path="))
            continue;
        const QByteArray name = QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1));
        const std::size_t offset = abstract ? 1 : 0; // the abstract name after a NUL
        if (name.isEmpty() || static_cast<std::size_t>(name.size()) + offset >= sizeof socket.sun_path)
            return false;
        socket = sockaddr_un{};
        socket.sun_family = AF_UNIX;
        std::memcpy(socket.sun_path + offset, name.constData(), static_cast<std::size_t>(name.size()));
        size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + static_cast<std::size_t>(name.size())
                                      + (abstract ? 0 : 1));
        return true;
    }
    return false;
}

// Whether the bus daemon takes the first step of a handshake within `limitMs`. The bus library's
// connect would wait for it without end, holding every other bus connection of the process; a
// stopped daemon (or one whose queue of connections is full) does not answer. An address this
// cannot ask is left to the library.
bool DaemonAnswers(int limitMs)
{
    sockaddr_un address{};
    socklen_t size = 0;
    if (!UnixSocketOf(SessionBusAddress(), address, size))
        return true;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    auto waitFor = [&](short events) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd p{fd, events, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0)));
            if (ready >= 0 || errno != EINTR)
                return ready > 0;
        }
    };
    bool answers = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0
        || (errno == EINPROGRESS && waitFor(POLLOUT))) {
        // The credentials byte, then the mechanism with the user id in hex digits of its text.
        const QByteArray hello =
            QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex() + "\r\n";
        char reply[64];
        answers = ::send(fd, hello.constData(), static_cast<std::size_t>(hello.size()), MSG_NOSIGNAL) == hello.size()
            && waitFor(POLLIN) && ::recv(fd, reply, sizeof reply, 0) > 0;
    }
    ::close(fd);
    return answers;
}

} // namespace

struct SessionBusConnect::Shared {
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<QDBusConnection> connection;
    std::function<void(QDBusConnection)> connected;
    bool abandoned = false; // cancelled before the connect ended: nobody takes the connection
    bool cancelled = false;
    bool gaveUp = false; // the daemon did not answer
};

bool SessionBusAvailable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

SessionBusConnect::SessionBusConnect(const QString& connectionName, Patience patience,
                                     std::function<void(QDBusConnection)> connected)
    : shared_(std::make_shared<Shared>())
{
    shared_->connected = std::move(connected);
    ++connectsUnderway();
    std::thread([shared = shared_, connectionName, patience] {
        bool answers = DaemonAnswers(ProbeLimitMs);
        while (!answers && patience == Patience::UntilAnswered) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ProbePauseMs));
            {
                const std::lock_guard lock(shared->mutex);
                if (shared->cancelled)
                    break;
            }
            answers = DaemonAnswers(ProbeLimitMs);
        }
        // A daemon that does not answer gives no connection: the waiter's time runs out.
        if (answers) {
            const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
            {
                const std::lock_guard lock(shared->mutex);
                shared->connection = bus;
                // Under the lock: cancel() waits for a call under way.
                if (shared->connected)
                    shared->connected(bus);
            }
            shared->ended.notify_all();
            if (shared->abandoned)
                QDBusConnection::disconnectFromBus(connectionName);
        } else {
            {
                const std::lock_guard lock(shared->mutex);
                shared->gaveUp = true;
            }
            shared->ended.notify_all();
        }
        --connectsUnderway();
    }).detach();
}

SessionBusConnect::~SessionBusConnect() { cancel(); }

std::optional<QDBusConnection> SessionBusConnect::wait(int limitMs)
{
    std::unique_lock lock(shared_->mutex);
    shared_->ended.wait_for(lock, std::chrono::milliseconds(limitMs),
                            [&] { return shared_->connection || shared_->gaveUp; });
    return shared_->connection;
}

void SessionBusConnect::cancel()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->connected = nullptr;
    shared_->cancelled = true;
    shared_->abandoned = !shared_->connection;
}

bool SessionBusConnectHangs() { return connectsUnderway() > 0; }

void EndNowIfBusHangs(int code)
{
    if (!SessionBusConnectHangs())
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

} // namespace nettal
