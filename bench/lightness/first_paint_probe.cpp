/*
 * Ends a process at the first paint of a top-level window and reports the moment and the memory in
 * use. An event filter on the application sees the events of the objects in its thread; the first
 * window paint queues a zero timer, whose handler prints the line and exits.
 */
#include "lightness/first_paint_probe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace nettal {

namespace {

// A line "VmRSS:  51200 kB" loses its six-character label, is trimmed and gives 51200; -1 means no
// figure was found.
long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class FirstPaintProbe final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !fired_ && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            fired_ = true;
            // After the paint has been flushed to the screen, not in the middle of it.
            QTimer::singleShot(0, [] {
                timespec now{};
                ::clock_gettime(CLOCK_REALTIME, &now);
                std::printf("first-paint %lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                            ResidentKilobytes());
                // _exit does not flush stdio, so a buffered line would be lost.
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    bool fired_ = false;
};

} // namespace

void InstallFirstPaintProbe(QCoreApplication& app)
{
    if (qEnvironmentVariableIsSet("NETTAL_PROBE_FIRST_PAINT"))
        app.installEventFilter(new FirstPaintProbe(&app));
}

} // namespace nettal
