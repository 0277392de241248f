#pragma once

#include <QString>

#include <functional>
#include <optional>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace nettal::test {

// Runs `work` in a forked child that alarm() ends after `seconds`: a call that would wait
// forever (an open of a FIFO, a read of a device) fails the case instead of hanging the suite.
// What `work` returns comes back; nullopt when the child did not end by itself.
inline std::optional<QString> InWatchedChild(const std::function<QString()>& work, unsigned seconds = 5)
{
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(out[0]);
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(seconds);
        QByteArray text;
        try {
            text = work().toUtf8();
        } catch (...) {
            _exit(3);
        }
        qsizetype done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(out[1], text.constData() + done, static_cast<size_t>(text.size() - done));
            if (n <= 0)
                _exit(2);
            done += n;
        }
        _exit(0);
    }
    ::close(out[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(buffer, n);
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(text);
}

} // namespace nettal::test
