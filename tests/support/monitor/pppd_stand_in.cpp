#include "support/monitor/pppd_stand_in.h"

#include <QDir>
#include <QFile>

#include <csignal>

namespace nettal::test {

namespace {

// Records its arguments, then follows the first line of "plan" beside it, as pppd would:
//   exit N [text]      writes text and ends with status N
//   up IFNAME [SECS]   (after SECS) detaches a daemon (itself again with the same arguments, so
//                      its name stays pppd and its arguments hold "call NAME") that keeps
//                      run/IFNAME.pid until SIGTERM, then exits 0
//   nodetach IFNAME    stays in the foreground with run/IFNAME.pid until SIGTERM
//   hang               never ends by itself
const char StandIn[] = R"(#!/bin/sh
here=$(dirname "$0")
if [ -n "$STANDIN_PIDFILE" ]; then
    printf '%s\n' "$$" > "$STANDIN_PIDFILE"
    trap 'rm -f "$STANDIN_PIDFILE"; exit 5' TERM
    while :; do sleep 0.05; done
fi
printf '%s\n' "$@" > "$here/args"
read -r what value text < "$here/plan"
case "$what" in
exit) [ -n "$text" ] && echo "$text"; exit "$value" ;;
up)
    [ -n "$text" ] && sleep "$text"
    STANDIN_PIDFILE="$here/run/$value.pid" "$0" "$@" &
    while [ ! -s "$here/run/$value.pid" ]; do sleep 0.01; done
    echo "Connect: $value <--> /dev/ttyS0"
    exit 0 ;;
nodetach)
    printf '%s\n' "$$" > "$here/run/$value.pid"
    trap 'rm -f "$here/run/$value.pid"; exit 5' TERM
    while :; do sleep 0.05; done ;;
hang) exec sleep 30 ;;
esac
)";

} // namespace

PppdStandIn::PppdStandIn()
{
    if (!dir.isValid())
        return;
    for (const char* sub : {"peers", "run", "sys/class/net", "proc/net"})
        QDir().mkpath(path(sub));
    write("pppd", StandIn);
    QFile::setPermissions(path("pppd"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write("peers/isp", "/dev/ttyS0\n");
    write("peers/backup.line", "/dev/ttyS1\n");
    ready_ = QFile::exists(path("peers/backup.line"));
}

PppdStandIn::~PppdStandIn()
{
    for (const QString& name : QDir(path("run")).entryList(QDir::Files)) {
        QFile f(path("run") + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const int pid = f.readLine().trimmed().toInt();
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (pid > 0 && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "pppd")
            ::kill(pid, SIGTERM);
    }
}

QString PppdStandIn::path(const char* sub) const { return dir.path() + QLatin1Char('/') + QLatin1String(sub); }

void PppdStandIn::write(const char* sub, const QByteArray& data) const
{
    QFile f(path(sub));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

void PppdStandIn::plan(const QByteArray& line) const { write("plan", line + "\n"); }

PppdPaths PppdStandIn::paths() const
{
    PppdPaths p;
    p.program = path("pppd").toStdString();
    p.peersFolder = path("peers").toStdString();
    p.pidFolders = {path("run").toStdString()};
    p.sysClassNet = path("sys/class/net").toStdString();
    p.procNet = path("proc/net").toStdString();
    return p;
}

void PppdStandIn::addPppInterface(const char* name, int ifindex, std::uint64_t rx, std::uint64_t tx, bool routed) const
{
    if (routed) {
        QFile routes(path("proc/net/route"));
        const bool fresh = !routes.exists();
        if (routes.open(QIODevice::Append)) {
            if (fresh)
                routes.write("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");
            routes.write(QByteArray(name) + "\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n");
        }
    }
    const QByteArray base = QByteArray("sys/class/net/") + name + '/';
    const auto at = [&](const char* attribute) { return QByteArray(base + attribute); };
    QDir().mkpath(path(at("statistics").constData()));
    write(at("ifindex").constData(), QByteArray::number(ifindex) + '\n');
    write(at("flags").constData(), "0x10d1\n");
    write(at("statistics/rx_bytes").constData(), QByteArray::number(rx) + '\n');
    write(at("statistics/tx_bytes").constData(), QByteArray::number(tx) + '\n');
}

} // namespace nettal::test
