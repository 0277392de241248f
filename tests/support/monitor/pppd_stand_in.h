#pragma once

// A stand-in pppd (a shell script named pppd, so /proc/PID/comm says pppd) in a folder of its
// own, with a peers folder, pppd's run folder, a fake sysfs for the links' interfaces and a
// fake /proc/net for their default routes.

#include "monitor/backends/pppd/pppd_backend.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

namespace nettal::test {

class PppdStandIn {
public:
    // Peers "isp" and "backup.line".
    PppdStandIn();
    // Ends every stand-in pppd still running (only ours: named in our run folder and named pppd).
    ~PppdStandIn();
    PppdStandIn(const PppdStandIn&) = delete;
    PppdStandIn& operator=(const PppdStandIn&) = delete;

    bool ready() const { return ready_; }
    QString path(const char* sub) const;
    void write(const char* sub, const QByteArray& data) const;
    // What the stand-in does when run next (see the script in pppd_stand_in.cpp).
    void plan(const QByteArray& line) const;
    PppdPaths paths() const;
    // A ppp interface as the kernel shows it: up, counters at the given values, with a default
    // route over it unless routed is false.
    void addPppInterface(const char* name, int ifindex, std::uint64_t rx, std::uint64_t tx, bool routed = true) const;

    QTemporaryDir dir;

private:
    bool ready_ = false;
};

} // namespace nettal::test
