/*
 * Keeps one instance per user and name by binding a Unix socket that serves purely as a claim:
 * nothing listens on it. The descriptor in appState().MutexHandle holds the name, and the kernel
 * frees it when the descriptor is closed or the process dies. A changed default name counts only
 * for later RegisterApp calls.
 */
#include "app/single_instance.h"

#include "app/app_state.h"
#include "core/error_report.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace nettal {

namespace {
struct InstanceName {
    QString defaultName = QString::fromLatin1(SingleInstanceName);
};
InstanceName& instanceName() { return appState().internals.get<InstanceName>(); }
} // namespace

void SetDefaultInstanceName(const QString& name)
{
    instanceName().defaultName = name.isEmpty() ? QString::fromLatin1(SingleInstanceName) : name;
}

bool RegisterApp(const QString& name)
{
    bool first = false;
    Guarded("RegisterApp", [&] {
        const QByteArray id = (name.isEmpty() ? instanceName().defaultName : name).toUtf8() + '-'
            + QByteArray::number(static_cast<qulonglong>(::getuid()));
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // Abstract namespace: a leading NUL, then the name.
        const size_t length = std::min(static_cast<size_t>(id.size()), sizeof addr.sun_path - 1);
        std::memcpy(addr.sun_path + 1, id.constData(), length);
        // In the abstract namespace the size decides where the name ends. For "abc-1000" it is 2 +
        // 1 + 8 = 11; passing sizeof addr would make the trailing zeros part of the name.
        const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);

        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            raiseError(errno, QString::fromLocal8Bit(std::strerror(errno)));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), size) == 0) {
            appState().MutexHandle = fd;
            first = true;
            return;
        }
        // Saved first because close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err != EADDRINUSE)
            raiseError(err, QString::fromLocal8Bit(std::strerror(err)));
    });
    return first;
}

void UnregisterApp()
{
    if (appState().MutexHandle > 0) {
        ::close(appState().MutexHandle);
        appState().MutexHandle = 0;
    }
}

} // namespace nettal
