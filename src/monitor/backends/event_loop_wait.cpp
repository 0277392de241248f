/*
 * Waits for a condition by polling it from a timer inside a nested event loop, or by sleeping
 * between polls when there is no application object.
 */
#include "monitor/backends/event_loop_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace nettal {

bool WaitInEventLoop(const std::function<bool()>& done, int tickMs)
{
    if (done())
        return true;
    if (!QCoreApplication::instance()) {
        while (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(tickMs));
        return true;
    }
    QEventLoop loop;
    QTimer tick;
    bool finished = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // Once done() has answered true it is not asked again, even if another tick arrives before
        // the loop ends.
        if (!finished && done()) {
            finished = true;
            loop.quit();
        }
    });
    tick.start(tickMs);
    loop.exec();
    return finished;
}

} // namespace nettal
