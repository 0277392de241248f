/*
 * Turns termination signals and the desktop's end of session into one callback. The signal handler
 * only writes a byte to a pipe; a notifier on the read end wakes the event loop, which runs the
 * callback outside signal context. The application object must exist before the installation.
 */
#include "app/system_quit.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nettal {

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Async-signal-safe: a write to the pipe that the event loop watches.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void InstallSystemQuitHandlers(QObject* owner, std::function<void()> onRequest)
{
    // Non-blocking ends keep the handler from hanging on a full pipe and let the draining loop
    // stop once the pipe is empty.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [onRequest] {
        char buffer[64];
        // Signals whose bytes are drained together lead to one callback.
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {}
        onRequest();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);

    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The end of the session: let it proceed, after the orderly shutdown.
        QObject::connect(
            gui, &QGuiApplication::commitDataRequest, owner, [onRequest](QSessionManager&) { onRequest(); },
            Qt::DirectConnection);
    }
}

} // namespace nettal
