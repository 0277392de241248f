// Each byte once over the Linux-interface back end, against a model. A fake sysfs and
// /proc/net tree holds two lines, a LAN-only line that never routes, and a tunnel of a random
// kind (tun, tap, WireGuard, VXLAN, Geneve, GRE over Ethernet) whose packets cross the first
// line that routes, or in its place a macvlan stacked on the first line (its lower_ link),
// whose packets always cross that line and which counts only while that line does not; default routes
// come and go, for one poll (a route replaced) or longer, while traffic flows on the lines and
// through the tunnel. The real back end, shim, poll and store count; after every poll the
// recorded bytes must be what the model says: at each poll the interfaces that carry the
// traffic out are counted by what their counters grew since the poll before, a line that
// misses its route at one poll still among them, the tunnel only when no line routes.

#include "monitor/backends/netdev/netdev_backend.h"
#include "monitor/poll.h"
#include "monitor_fixture.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "support/monitor/world_driver.h"

#include <QDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <unistd.h>

namespace nettal::test {
namespace {

constexpr int Interfaces = 4; // two lines, the tunnel (or the stacked link) and the LAN
constexpr int Tunnel = 2;
constexpr int Lan = 3;
const char* const Names[Interfaces] = {"ntwline0", "ntwline1", "ntwtun0", "ntwlan0"};

struct TunnelKind {
    const char* name;
    const char* type; // the ARPHRD_* number in sysfs
    bool tunFlags; // the tun driver's attribute (tun and tap)
    const char* devType; // DEVTYPE of uevent, or null
    bool stacked = false; // a macvlan on the first line, not a tunnel
};
const TunnelKind Kinds[] = {
    {"tun", "65534", true, nullptr},
    {"tap", "1", true, nullptr},
    {"wireguard", "65534", false, "wireguard"},
    {"vxlan", "1", false, "vxlan"},
    {"geneve", "1", false, "geneve"},
    {"gretap", "1", false, "gretap"},
    {"macvlan", "1", false, nullptr, true},
};

class NetdevWorld : public MonitorFixture {
protected:
    void SetUp() override { MonitorFixture::SetUp(); }

    std::string sys() const { return folder().toStdString() + "/sys/class/net"; }
    std::string proc() const { return folder().toStdString() + "/proc/net"; }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    void set(int i, const char* attribute, const std::string& value)
    {
        write(sys() + '/' + Names[i] + '/' + attribute, value + "\n");
    }

    // A fresh tree, back end and program run for one sequence.
    void startWorld(const TunnelKind& kind, const std::array<bool, Interfaces>& routes)
    {
        QDir().mkpath(QString::fromStdString(proc()));
        for (int i = 0; i < Interfaces; ++i) {
            QDir().mkpath(QString::fromStdString(sys() + '/' + Names[i] + "/statistics"));
            for (const char* kindFile : {"/tun_flags", "/uevent", "/lower_ntwline0"})
                std::remove((sys() + '/' + Names[i] + kindFile).c_str());
            set(i, "ifindex", std::to_string(3 + i));
            set(i, "operstate", "up");
            set(i, "flags", "0x1003");
            set(i, "carrier", "1");
            set(i, "carrier_up_count", "1");
            set(i, "type", i == Tunnel ? kind.type : "1");
            for (const char* counter : {"rx_packets", "tx_packets", "rx_bytes"})
                set(i, (std::string("statistics/") + counter).c_str(), "0");
            tx[static_cast<std::size_t>(i)] = 1000 * (i + 1); // carried before monitoring began
            writeCounter(i);
        }
        if (kind.tunFlags)
            set(Tunnel, "tun_flags", kind.name == std::string("tap") ? "0x1002" : "0x1001");
        if (kind.devType)
            set(Tunnel, "uevent",
                std::string("INTERFACE=") + Names[Tunnel] + "\nDEVTYPE=" + kind.devType + "\nIFINDEX=5");
        if (kind.stacked) {
            ASSERT_EQ(::symlink("../ntwline0", (sys() + '/' + Names[Tunnel] + "/lower_ntwline0").c_str()), 0);
        }
        stacked = kind.stacked;
        routed = routes;
        writeRoutes();

        NetdevConfig config;
        config.sysClassNet = sys();
        config.procNet = proc();
        SetRemoteAccessBackend(std::make_unique<NetdevBackend>(config));
        store().MonitorState = MonitorStateRecord{};
        store().MonitorState.MonitoringActive = true;
        ResetPollState();
        boxes.clear();
        model = {};
        model.lastTx = tx;
        steps.clear();
    }

    void writeCounter(int i) { set(i, "statistics/tx_bytes", std::to_string(tx[static_cast<std::size_t>(i)])); }
    void writeRoutes()
    {
        std::string table = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
        for (int i = 0; i < Interfaces; ++i)
            if (routed[static_cast<std::size_t>(i)])
                table += std::string(Names[i]) + "\t00000000\t010200C0\t0003\t0\t0\t" + std::to_string(100 + 100 * i)
                    + "\t00000000\t0\t0\t0\n";
        write(proc() + "/route", table);
        write(proc() + "/ipv6_route", "");
    }

    // Traffic out of the machine through interface i; the tunnel's packets, wrapped, also
    // cross the first line that routes (or the first line, when none does).
    void send(int i, std::uint64_t bytes)
    {
        tx[static_cast<std::size_t>(i)] += bytes;
        writeCounter(i);
        if (i == Tunnel) {
            const int carrier = stacked || !(!routed[0] && routed[1]) ? 0 : 1;
            tx[static_cast<std::size_t>(carrier)] += bytes + (stacked ? 0 : 50);
            writeCounter(carrier);
        }
        steps.add("send " + std::to_string(bytes) + " through " + Names[i]);
    }
    void route(int i, bool on)
    {
        routed[static_cast<std::size_t>(i)] = on;
        writeRoutes();
        steps.add(std::string(on ? "route over " : "no route over ") + Names[i]);
    }

    // What must be counted at this poll, then the poll.
    void pollAndCompare()
    {
        steps.add("poll");
        std::array<bool, Interfaces> counted{};
        bool lineOut = false;
        for (int i = 0; i < Tunnel; ++i) {
            const auto n = static_cast<std::size_t>(i);
            const bool grace = !routed[n] && model.counted[n] && model.routeMissing[n] + 1 < 2;
            counted[n] = routed[n] || grace;
            model.routeMissing[n] = counted[n] && !routed[n] ? model.routeMissing[n] + 1 : 0;
            lineOut = lineOut || counted[n];
        }
        const bool tunnelGrace = !routed[Tunnel] && model.counted[Tunnel] && model.routeMissing[Tunnel] + 1 < 2;
        // The stacked link's bytes are in its line's counters: it counts only while that does not.
        counted[Tunnel] = (stacked ? !counted[0] : !lineOut) && (routed[Tunnel] || tunnelGrace);
        model.routeMissing[Tunnel] = counted[Tunnel] && !routed[Tunnel] ? model.routeMissing[Tunnel] + 1 : 0;
        const bool any = counted[0] || counted[1] || counted[Tunnel];
        for (std::size_t n = 0; n < Interfaces; ++n)
            if (counted[n] && model.started)
                model.sent += tx[n] - model.lastTx[n];
        model.started = model.started || any; // netdev cannot tell the past: counting starts here
        model.counted = counted;
        model.lastTx = tx;

        clock.advanceMs(1000);
        UpdateStats(); // the poll without the crash journal's writes, which only slow this down
        EXPECT_EQ(store().MonitorState.RecordedSent().truncated(), static_cast<std::int64_t>(model.sent)) << trace();
        EXPECT_TRUE(boxes.shown.empty()) << trace();
    }

    std::string trace() const { return steps.text(); }

    std::array<std::uint64_t, Interfaces> tx{};
    std::array<bool, Interfaces> routed{};
    bool stacked = false;
    struct Model {
        std::uint64_t sent = 0;
        bool started = false;
        std::array<bool, Interfaces> counted{};
        std::array<int, Interfaces> routeMissing{};
        std::array<std::uint64_t, Interfaces> lastTx{};
    } model;
    StepTrace steps;
};

// Two lines for three minutes, the second joining, leaving and coming back, on a clock that
// moves on at every read (as the reads of one poll lie a few ms apart): the online time of the
// line up throughout, as the window shows it, is the total online time, to the millisecond.
TEST_F(NetdevWorld, TotalAndCurrentOnlineTimeAgreeToTheMillisecond)
{
    startWorld(Kinds[0], {true, false, false, false});
    clock.advancePerReadMs = 1;
    std::int64_t largestGap = 0;
    for (int second = 1; second <= 180 && !HasFailure(); ++second) {
        if (second == 10 || second == 100)
            route(1, true);
        if (second == 60)
            route(1, false);
        send(second % 2, 1000);
        clock.advanceMs(1000);
        UpdateStats();
        const MonitorStateRecord& m = store().MonitorState;
        if (second == 1)
            continue; // netdev cannot tell the past: counting starts here
        const Fixed64 current = Fixed64::fromInt(m.DurationCurrent) - Fixed64::fromInt(m.DurationOffset);
        largestGap = std::max(largestGap, std::abs((m.RecordedDuration() - current).truncated()));
        EXPECT_EQ(m.RecordedDuration(), current) << "after " << second << " s";
    }
    std::cout << "[ online time ] two lines for 180 s: total and current differ by at most " << largestGap << " ms"
              << std::endl;
}

// NETTAL_NETDEV_WORLD_SEED=<seed> runs one sequence again; NETTAL_NETDEV_WORLD_SEQUENCES how many.
TEST_F(NetdevWorld, EveryTunnelKindAndEveryRouteChangeCountsEachByteOnce)
{
    const WorldOutcome outcome = RunWorlds({"NETTAL_NETDEV_WORLD", 20261219, 300}, [&](std::mt19937_64& random) {
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
        const TunnelKind& kind = Kinds[pick(static_cast<int>(std::size(Kinds)))];
        startWorld(kind, {pick(5) != 0, pick(3) == 0, pick(2) == 0, false});
        SCOPED_TRACE(std::string("tunnel kind ") + kind.name);
        const int length = 10 + pick(21);
        for (int step = 0; step < length && !::testing::Test::HasFailure(); ++step) {
            const int i = pick(Interfaces);
            const int roll = pick(10);
            if (roll < 4) {
                send(i, 1 + static_cast<std::uint64_t>(pick(100000)));
            } else if (roll < 7) {
                pollAndCompare();
            } else if (roll < 8) {
                const int r = i % Lan; // the LAN never gets a route out
                route(r, !routed[static_cast<std::size_t>(r)]);
            } else {
                // The route goes for one poll (a metric swap) or two, with traffic meanwhile.
                const int polls = roll == 8 ? 1 : 2;
                const int r = i % Lan;
                route(r, false);
                for (int p = 0; p < polls; ++p) {
                    send(pick(Interfaces), 1 + static_cast<std::uint64_t>(pick(50000)));
                    pollAndCompare();
                }
                route(r, true);
            }
        }
        pollAndCompare();
    });
    std::cout << "[ netdev world ] " << outcome.sequences << " sequences, " << outcome.mismatches << " mismatches"
              << std::endl;
    EXPECT_EQ(outcome.mismatches, 0);
}

} // namespace
} // namespace nettal::test
