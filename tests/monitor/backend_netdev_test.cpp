// The Linux-interface back end against a fake sysfs and /proc/net tree in a temporary folder.

#include "monitor/backends/backend_factory.h"
#include "monitor/backends/netdev/netdev_backend.h"
#include "monitor/backends/netdev/route_table.h"
#include "monitor/ras/ras_error_codes.h"
#include "support/monitor/backend_probes.h"
#include "support/store/store_fixture.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string_view>

namespace nettal::test {
namespace {

// Names no real machine has, so a slip never touches a real link.
const char* const If0 = "ntfake0";
const char* const If1 = "ntfake1";

// The parser meets this heading in front of every IPv4 table the tests write, and must not take it
// for a route: a table of the heading alone has to give no interfaces.
const QByteArray RouteHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// A default route is one whose destination and mask are both zero. Flags are hexadecimal: bit 1
// says the route is up and bit 2 that it has a gateway, so "0003" is usable and "0002" is not. The
// metric is decimal here, unlike in the IPv6 table.
QByteArray DefaultRouteV4(const char* name, const char* flags = "0003", int metric = 100)
{
    return QByteArray(name) + "\t00000000\t010200C0\t" + flags + "\t0\t0\t" + QByteArray::number(metric)
        + "\t00000000\t0\t0\t0\n";
}
// Lets a case give a metric without repeating the flags; an int as second argument selects this
// overload.
QByteArray DefaultRouteV4(const char* name, int metric) { return DefaultRouteV4(name, "0003", metric); }
// Up, but with a destination and a /24 mask that are not zero, and no gateway flag. It gives an
// interface a route that must not count as a way out.
QByteArray SubnetRouteV4(const char* name)
{
    return QByteArray(name) + "\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
}
// The IPv6 table has no heading and writes the metric as eight hexadecimal digits, so 1024 becomes
// 00000400. The default route is the zero destination with prefix length 00. The name comes last,
// after the flags.
QByteArray DefaultRouteV6(const char* name, const char* flags = "00000003", int metric = 1024)
{
    return "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
        + QByteArray::number(metric, 16).rightJustified(8, '0') + " 00000002 00000000 " + QByteArray(flags) + "     "
        + name + "\n";
}

// Holds the files a back end reads and plays the kernel's side of a link change. A test edits the
// files between two polls to stage an event. The tree must outlive any back end made from its
// config(), because the link callback keeps a pointer to it.
class FakeNetTree {
public:
    // The folders have to exist before setRoutes, since write() creates files but not folders. The
    // tree starts with route tables that hold no routes.
    FakeNetTree()
    {
        QDir().mkpath(sys());
        QDir().mkpath(proc());
        setRoutes({}, {});
    }
    QString sys() const { return dir.path() + QStringLiteral("/sys/class/net"); }
    QString proc() const { return dir.path() + QStringLiteral("/proc/net"); }

    // Points a back end at this tree, with link control on and a dial wait of one second. Tests
    // that need other values change the returned copy before they construct the back end.
    NetdevConfig config(std::vector<std::string> interfaces = {})
    {
        NetdevConfig c;
        c.sysClassNet = sys().toStdString();
        c.procNet = proc().toStdString();
        c.interfaces = std::move(interfaces);
        c.dialWaitMs = 1000;
        c.linkControl = true;
        // The kernel's part of a link change: state and carrier follow, a new carrier-up counts.
        c.setLinkUp = [this](const std::string& name, bool up) {
            // Recorded before the error check, so a refused request shows up in linkRequests too.
            linkRequests.push_back(name + (up ? " up" : " down"));
            // A refused request returns before any file is touched, so the link stays as it was.
            // The hang-up error cases rely on this to find the connection still there afterwards.
            if (linkError != 0)
                return linkError;
            // Going down always takes effect. Going up can be held back while the request still
            // reports success, which is how a link that is slow or never comes up is staged.
            if (!up || upRequestsComeUp) {
                setLink(name.c_str(), up);
                // addInterface leaves the count at 1, so the first successful up request writes 2
                // and the next one 3. Without the new count, a redial would look like the same
                // carrier period.
                if (up)
                    set(name.c_str(), "carrier_up_count", QByteArray::number(++carrierUps[name]));
            }
            return 0;
        };
        return c;
    }

    // operstate, IFF_UP and carrier as the kernel shows them for a link that is up or down.
    void setLink(const char* name, bool up)
    {
        set(name, "operstate", up ? "up" : "down");
        set(name, "flags", up ? "0x1003" : "0x1002");
        // The kernel refuses to read carrier on a link that is down. The missing file stands for
        // that refusal, so a back end has to cope with an attribute it can't read.
        if (up)
            set(name, "carrier", "1");
        else
            drop(name, "carrier");
    }
    void addInterface(const char* name, int ifindex, const char* operstate = "up")
    {
        // Creating the statistics folder creates the interface's own folder on the way, and both
        // are needed before the first attribute is written.
        QDir().mkpath(sys() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("/statistics"));
        set(name, "ifindex", QByteArray::number(ifindex));
        setLink(name, QByteArray(operstate) == "up");
        set(name, "type", "1");
        set(name, "speed", "1000");
        set(name, "carrier_up_count", "1");
        // Kept equal to the file just written, so that the next up request counts on from it.
        carrierUps[name] = 1;
        // Only these four counters get a file. The error counters stay absent until a test sets
        // them, so a back end started before that has nothing to read for them.
        for (const char* counter : {"rx_bytes", "tx_bytes", "rx_packets", "tx_packets"})
            setCounter(name, counter, 0);
    }
    // Adds the newline that sysfs puts after a value. The attribute may contain a folder, as
    // setCounter uses it for "statistics/rx_bytes".
    void set(const char* name, const char* attribute, const QByteArray& value)
    {
        write(sys() + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('/') + QLatin1String(attribute),
              value + "\n");
    }
    // An attribute the kernel refuses to answer (EINVAL of a link that is down) or lacks.
    void drop(const char* name, const char* attribute)
    {
        QFile::remove(sys() + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('/') + QLatin1String(attribute));
    }
    void setCounter(const char* name, const char* counter, std::uint64_t value)
    {
        set(name, QByteArray(QByteArray("statistics/") + counter).constData(), QByteArray::number(value));
    }
    // Replaces both tables in one call, so an empty argument removes all routes of that family. To
    // add a route, a test has to pass the old lines again.
    void setRoutes(const QByteArray& v4Lines, const QByteArray& v6Lines)
    {
        write(proc() + QStringLiteral("/route"), RouteHeader + v4Lines);
        write(proc() + QStringLiteral("/ipv6_route"), v6Lines);
    }

    std::vector<std::string> linkRequests;
    // An errno value that the link callback returns in place of success; 0 lets requests through.
    int linkError = 0;
    bool upRequestsComeUp = true;

private:
    // Truncates, so a shorter value leaves no tail of a longer one. The file is closed on return
    // and the next read sees the new contents. ASSERT_TRUE needs a function that returns void, and
    // on failure it leaves only this function, not the calling test.
    static void write(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(data);
    }
    QTemporaryDir dir;
    // The count last written by the callback or addInterface. A test that sets carrier_up_count by
    // hand does not change it.
    std::map<std::string, int> carrierUps;
};

// Gives each test a fresh tree. Tests that run a table of link or route cases build a separate
// tree per case instead, so no file of one case leaks into the next.
class NetdevBackendTest : public StoreFixture {
protected:
    FakeNetTree net;
};

TEST_F(NetdevBackendTest, ConnectedMeansUpAndCarryingTheDefaultRoute)
{
    struct Case {
        const char* what;
        const char* operstate;
        const char* flags;
        const char* carrier; // null: not readable
        QByteArray v4;
        QByteArray v6;
        std::vector<std::string> interfaces;
        bool connected;
    };
    // An interface needs both a working link and a reason to count. Without a list of names the
    // reason is a usable default route of either family; with a list, being named replaces the
    // route, and a routed interface that is not named is left out.
    const Case cases[] = {
        {"up with the IPv4 default route", "up", "0x1003", "1", DefaultRouteV4(If0), {}, {}, true},
        {"up with the IPv6 default route", "up", "0x1003", "1", {}, DefaultRouteV6(If0), {}, true},
        {"down", "down", "0x1002", nullptr, DefaultRouteV4(If0), {}, {}, false},
        {"state unknown, IFF_UP and carrier (ppp)", "unknown", "0x10d1", "1", DefaultRouteV4(If0), {}, {}, true},
        {"state unknown, IFF_UP, carrier unreadable", "unknown", "0x1091", nullptr, DefaultRouteV4(If0), {}, {}, false},
        {"state unknown, not IFF_UP", "unknown", "0x1090", "1", DefaultRouteV4(If0), {}, {}, false},
        {"up, only a subnet route", "up", "0x1003", "1", SubnetRouteV4(If0), {}, {}, false},
        {"up, default route of another interface", "up", "0x1003", "1", DefaultRouteV4(If1), {}, {}, false},
        {"up, default route not up", "up", "0x1003", "1", DefaultRouteV4(If0, "0002"), {}, {}, false},
        {"up, unreachable IPv6 default", "up", "0x1003", "1", {}, DefaultRouteV6(If0, "00200200"), {}, false},
        {"named in Interfaces, no route", "up", "0x1003", "1", {}, {}, {If0}, true},
        {"named in Interfaces but down", "down", "0x1002", nullptr, {}, {}, {If0}, false},
        {"routed but Interfaces names another", "up", "0x1003", "1", DefaultRouteV4(If0), {}, {If1}, false},
    };
    for (const Case& k : cases) {
        FakeNetTree tree;
        tree.addInterface(If0, 3, k.operstate);
        // Has to follow addInterface, which writes flags and carrier of its own through setLink.
        tree.set(If0, "flags", k.flags);
        if (k.carrier)
            tree.set(If0, "carrier", k.carrier);
        else
            tree.drop(If0, "carrier");
        tree.setRoutes(k.v4, k.v6);
        NetdevBackend backend(tree.config(k.interfaces));
        const std::vector<BackendConnection> active = ConnectionsOf(backend);
        EXPECT_EQ(active.size(), k.connected ? 1u : 0u) << k.what;
        if (active.empty())
            continue;
        EXPECT_EQ(active[0].entryName, If0) << k.what;
        // The id must be non-zero and keep its top bit clear, or it would turn negative as a
        // signed 32-bit number.
        EXPECT_GT(static_cast<std::int32_t>(active[0].id), 0) << k.what;
        // Starts at the opposite of the expected answer, so a call that returns 0 without filling
        // it in is caught.
        LinkState state = LinkState::Disconnected;
        EXPECT_EQ(backend.state(active[0].id, state), 0);
        EXPECT_EQ(state, LinkState::Connected) << k.what;
    }
}

// The lowest metric is the preferred route and comes last in the list. A tunnel next to an
// ordinary line is left out, because its traffic also passes through that line and would be
// counted twice. It is listed when it is the only way out or is named.
TEST_F(NetdevBackendTest, TheLinesOutAreCountedOnceThePreferredRouteListedLast)
{
    const char* const Tun = "nttun0";
    struct Case {
        const char* what;
        QByteArray v4;
        QByteArray v6;
        std::vector<std::string> interfaces;
        std::vector<std::string> listed;
    };
    // In the first dual stack case If0 has metrics 600 and 50, and If1 has 100. The lower one, 50,
    // stands for If0, so If0 beats If1 and is listed last.
    const Case cases[] = {
        {"two default routes, the second preferred",
         DefaultRouteV4(If0, 600) + DefaultRouteV4(If1, 100),
         {},
         {},
         {If0, If1}},
        {"two default routes, the first preferred",
         DefaultRouteV4(If0, 100) + DefaultRouteV4(If1, 600),
         {},
         {},
         {If1, If0}},
        {"an IPv6 route with the lower metric",
         DefaultRouteV4(If0, 600),
         DefaultRouteV6(If1, "00000003", 100),
         {},
         {If0, If1}},
        // An interface with default routes of both families is preferred by the lower of its two metrics.
        {"dual stack, the IPv6 metric lower",
         DefaultRouteV4(If0, 600) + DefaultRouteV4(If1, 100),
         DefaultRouteV6(If0, "00000003", 50),
         {},
         {If1, If0}},
        {"dual stack, the IPv4 metric lower",
         DefaultRouteV4(If0, 50) + DefaultRouteV4(If1, 100),
         DefaultRouteV6(If0, "00000003", 600),
         {},
         {If1, If0}},
        {"a tunnel beside a line out", DefaultRouteV4(If0, 100) + DefaultRouteV4(Tun, 50), {}, {}, {If0}},
        {"a tunnel as the only route out", DefaultRouteV4(Tun, 50), {}, {}, {Tun}},
        {"a tunnel named, with the line",
         DefaultRouteV4(If0, 100) + DefaultRouteV4(Tun, 50),
         {},
         {Tun, If0},
         {If0, Tun}},
        {"both named, the first preferred",
         DefaultRouteV4(If0, 100) + DefaultRouteV4(If1, 600),
         {},
         {If0, If1},
         {If1, If0}},
        {"both named, no routes", {}, {}, {If1, If0}, {If0, If1}},
    };
    // Ethernet-like tunnels (tap, vxlan, geneve, gretap) are told by their kind, not their type.
    for (const char* tunnelKind : {"tun", "tap", "wireguard", "vxlan", "geneve", "gretap"}) {
        // Every route case runs for every kind of tunnel, so the result can't depend on which sign
        // gave the tunnel away. The tunnel exists in all cases, also in those where it has no
        // route and must not appear.
        for (const Case& k : cases) {
            FakeNetTree tree;
            tree.addInterface(If0, 3);
            tree.addInterface(If1, 4);
            tree.addInterface(Tun, 5);
            const std::string_view kind = tunnelKind;
            // A tap keeps the Ethernet type 1 from addInterface, so only its tun_flags file tells
            // it apart. A tun or wireguard device shows the type for "no link-layer header".
            if (kind == "tap")
                tree.set(Tun, "tun_flags", "0x1002");
            else if (kind == "tun" || kind == "wireguard")
                tree.set(Tun, "type", "65534");
            // The other kinds are told by the DEVTYPE line. It sits between two other lines, so
            // the reader has to pick it out of the file. Wireguard gets both signs; vxlan, geneve
            // and gretap have only this one.
            if (kind != "tun" && kind != "tap")
                tree.set(Tun, "uevent", "INTERFACE=nttun0\nDEVTYPE=" + QByteArray(tunnelKind) + "\nIFINDEX=5");
            tree.setRoutes(k.v4, k.v6);
            NetdevBackend backend(tree.config(k.interfaces));
            std::vector<std::string> names;
            for (const BackendConnection& c : ConnectionsOf(backend)) {
                names.push_back(c.entryName);
                EXPECT_EQ(c.deviceType, c.entryName == Tun ? "vpn" : "lan") << tunnelKind;
            }
            EXPECT_EQ(names, k.listed) << k.what << " (" << tunnelKind << ")";
        }
    }
}

// The back end keeps a starting value per interface and reports the difference from it. These
// steps check that the value is taken at first sight, whether or not the interface has a route by
// then.
TEST_F(NetdevBackendTest, AnInterfaceThatAppearsLaterCountsFromWhenItWasFirstSeen)
{
    net.addInterface(If0, 3);
    net.setRoutes(DefaultRouteV4(If0), {});
    NetdevBackend backend(net.config());
    EXPECT_EQ(ConnectionsOf(backend).size(), 1u);

    // Docked in the afternoon: the interface arrives with what it carried for an earlier run.
    net.addInterface(If1, 9);
    net.setCounter(If1, "rx_bytes", 3100000000);
    net.setRoutes(DefaultRouteV4(If0, 100) + DefaultRouteV4(If1, 50), {});
    // This poll is the first to see If1, so 3100000000 becomes its starting value and the first
    // statistics show 0. The later reading of 3100005500 then gives 5500.
    const std::vector<BackendConnection> active = ConnectionsOf(backend);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[1].entryName, If1);
    EXPECT_EQ(StatisticsOf(backend, active[1].id).bytesRcvd, 0u);
    net.setCounter(If1, "rx_bytes", 3100005500);
    EXPECT_EQ(StatisticsOf(backend, active[1].id).bytesRcvd, 5500u);

    // Read while it has no route: when it gets one, it counts from that read.
    net.addInterface("ntfake2", 10);
    net.setCounter("ntfake2", "tx_bytes", 900);
    // The new interface isn't listed without a route, yet this poll must still note its 900 bytes.
    // With the route in place and 1000 on the counter, 100 are reported.
    EXPECT_EQ(ConnectionsOf(backend).size(), 2u);
    net.setCounter("ntfake2", "tx_bytes", 1000);
    net.setRoutes(DefaultRouteV4(If0, 100) + DefaultRouteV4(If1, 50) + DefaultRouteV4("ntfake2", 700), {});
    const std::vector<BackendConnection> three = ConnectionsOf(backend);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[1].entryName, "ntfake2");
    EXPECT_EQ(StatisticsOf(backend, three[1].id).bytesSent, 100u);
}

TEST_F(NetdevBackendTest, EntriesAreTheInterfacesByIndexWithoutLoopback)
{
    // Indexes, names and order of creation all disagree, so only sorting by index gives 2, 4, 7,
    // which is zz9, ntfake0, aa1.
    net.addInterface("zz9", 2);
    net.addInterface("lo", 1);
    net.addInterface("aa1", 7);
    net.addInterface(If0, 4);
    // With bonding loaded, the kernel keeps a plain file of this name among the interface folders.
    // It must not turn into an entry.
    QFile bonding(net.sys() + QStringLiteral("/bonding_masters"));
    ASSERT_TRUE(bonding.open(QIODevice::WriteOnly));
    NetdevBackend backend(net.config());
    std::vector<std::string> names;
    EXPECT_EQ(backend.entries(names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"zz9", If0, "aa1"}));
    EXPECT_EQ(backend.name(), "netdev");
    EXPECT_EQ(backend.entryRecordSizes(), (std::vector<std::uint32_t>{532, 264, 28}));
}

TEST_F(NetdevBackendTest, CountersSpeedTypeAndDuration)
{
    net.addInterface(If0, 3);
    net.setRoutes(DefaultRouteV4(If0), {});
    // Each file gets a value of its own, so two counters swapped in the mapping would show. The
    // received bytes exceed 32 bits, which catches a counter cut short on the way.
    const std::pair<const char*, std::uint64_t> files[] = {
        {"rx_bytes", 5000000000}, {"tx_bytes", 123456},     {"rx_packets", 4000000}, {"tx_packets", 900},
        {"rx_crc_errors", 1},     {"tx_aborted_errors", 2}, {"rx_frame_errors", 3},  {"rx_fifo_errors", 4},
        {"rx_length_errors", 5},  {"rx_over_errors", 6},
    };
    // 512 is the kernel's link type for PPP, expected to come out as "modem".
    net.set(If0, "type", "512");
    net.setCounter(If0, "rx_bytes", 777); // carried before the back end started: nobody's
    NetdevBackend backend(net.config());
    // Written after the back end started, so the new amounts belong to the connection. rx_bytes
    // becomes 5000000777, and less the 777 from before it reads 5000000000.
    for (const auto& [file, value] : files)
        net.setCounter(If0, file, value + (std::string_view(file) == "rx_bytes" ? 777 : 0));

    const std::vector<BackendConnection> active = ConnectionsOf(backend);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].deviceType, "modem");
    EXPECT_EQ(active[0].deviceName, If0);
    clock.advanceMs(1500);
    clock.set(clock.now().addSecs(-3600)); // the wall clock steps back: the duration does not
    LinkCounters c = StatisticsOf(backend, active[0].id);
    EXPECT_EQ(c.bytesRcvd, 5000000000u);
    EXPECT_EQ(c.bytesSent, 123456u);
    EXPECT_EQ(c.framesRcvd, 4000000u);
    EXPECT_EQ(c.framesSent, 900u);
    EXPECT_EQ(c.crcErrors, 1u);
    EXPECT_EQ(c.timeoutErrors, 2u);
    EXPECT_EQ(c.alignmentErrors, 3u);
    EXPECT_EQ(c.hardwareOverrunErrors, 4u);
    EXPECT_EQ(c.framingErrors, 5u);
    EXPECT_EQ(c.bufferOverrunErrors, 6u);
    EXPECT_EQ(c.compressionRatioIn + c.compressionRatioOut, 0u);
    EXPECT_EQ(c.bitsPerSecond, 1000000000u);
    EXPECT_EQ(c.connectDurationMs, 1500u);

    // The file gives megabits per second: 10000 becomes 10000000000 bits, more than 32 bits hold.
    // The kernel's -1 for an unknown speed, a missing file and text that is no number all have to
    // read as 0.
    const std::pair<std::optional<QByteArray>, std::uint64_t> speeds[] = {
        {QByteArray("10000"), 10000000000u},
        {QByteArray("-1"), 0},
        {std::nullopt, 0},
        {QByteArray("junk"), 0},
    };
    for (const auto& [speed, bps] : speeds) {
        if (speed)
            net.set(If0, "speed", *speed);
        else
            net.drop(If0, "speed");
        EXPECT_EQ(StatisticsOf(backend, active[0].id).bitsPerSecond, bps) << speed.value_or("absent").constData();
    }

    // The interface vanished: its connection is gone.
    QDir(net.sys() + QLatin1Char('/') + QLatin1String(If0)).removeRecursively();
    // A look-up of a vanished connection succeeds and answers Disconnected, while statistics for
    // the same id fail with an error. Callers have to handle the two differently.
    LinkState state = LinkState::Connected;
    EXPECT_EQ(backend.state(active[0].id, state), 0);
    EXPECT_EQ(state, LinkState::Disconnected);
    EXPECT_EQ(backend.statistics(active[0].id, c), static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE));
}

// One counter runs through the whole test while connections come and go. Each new connection
// starts at the last value read for the one before, so the reported amounts add up to what the
// link carried.
TEST_F(NetdevBackendTest, ReconnectionIsANewConnectionCountedFromWhereTheLastStopped)
{
    net.addInterface(If0, 3);
    net.setRoutes(DefaultRouteV4(If0), {});
    net.setCounter(If0, "rx_bytes", 1000);
    NetdevBackend backend(net.config());
    const std::uint32_t first = ConnectionsOf(backend).at(0).id;
    EXPECT_EQ(ConnectionsOf(backend).at(0).id, first); // stable across polls
    {
        // A second back end on the same tree has to arrive at the same id, so an id can't come
        // from a count kept in memory or from a random number.
        NetdevBackend restarted(net.config());
        EXPECT_EQ(ConnectionsOf(restarted).at(0).id, first); // and across program runs
    }
    // The 1000 bytes were carried before the back end started.
    EXPECT_EQ(StatisticsOf(backend, first).bytesRcvd, 0u);

    // Traffic after the last poll, then the link bounces between two polls.
    net.setCounter(If0, "rx_bytes", 1300);
    // The link looks up at both polls; only the risen carrier count gives the bounce away.
    net.set(If0, "carrier_up_count", "2");
    net.setCounter(If0, "rx_bytes", 1800);
    const std::vector<BackendConnection> bounced = ConnectionsOf(backend);
    ASSERT_EQ(bounced.size(), 1u);
    EXPECT_NE(bounced[0].id, first);
    LinkState state = LinkState::Connected;
    EXPECT_EQ(backend.state(first, state), 0);
    EXPECT_EQ(state, LinkState::Disconnected);
    // Nothing counted twice, nothing lost: what came after the last read goes with the new one.
    clock.advanceMs(700);
    // The last reading before the bounce was 1000, and the 1300 in between was never read. The new
    // connection therefore gets 1800 - 1000 = 800, and its duration runs from the poll that found
    // it.
    LinkCounters c = StatisticsOf(backend, bounced[0].id);
    EXPECT_EQ(c.bytesRcvd, 800u);
    EXPECT_EQ(c.connectDurationMs, 700u);

    // The default route is missing at one poll (replaced, its metric changed): the same
    // connection, counting on; a second read within the poll and look-ups use up no grace.
    clock.advanceMs(1000);
    net.setRoutes({}, {});
    EXPECT_EQ(ConnectionsOf(backend).at(0).id, bounced[0].id);
    // The clock has not moved since the line above, so this read belongs to the same poll. If it
    // counted as a second miss, the connection would end here.
    EXPECT_EQ(ConnectionsOf(backend).at(0).id, bounced[0].id);
    EXPECT_EQ(backend.state(bounced[0].id, state), 0);
    EXPECT_EQ(state, LinkState::Connected);
    net.setCounter(If0, "rx_bytes", 1900);
    net.setRoutes(DefaultRouteV4(If0), {});
    clock.advanceMs(1000);
    EXPECT_EQ(ConnectionsOf(backend).at(0).id, bounced[0].id);
    // The gap in the routes did not reset the starting value: 1900 - 1000 = 900.
    EXPECT_EQ(StatisticsOf(backend, bounced[0].id).bytesRcvd, 900u);

    // Missing at two polls in a row without the link going down: it ended; back, a new one.
    net.setRoutes({}, {});
    clock.advanceMs(1000);
    EXPECT_EQ(ConnectionsOf(backend).size(), 1u);
    clock.advanceMs(1000);
    EXPECT_TRUE(ConnectionsOf(backend).empty());
    net.setCounter(If0, "rx_bytes", 2000);
    net.setRoutes(DefaultRouteV4(If0), {});
    const std::vector<BackendConnection> rerouted = ConnectionsOf(backend);
    ASSERT_EQ(rerouted.size(), 1u);
    // The carrier count is still 2, so the id can't rest on that count alone: a connection that
    // ended through its route must not come back under its old id.
    EXPECT_NE(rerouted[0].id, bounced[0].id);
    EXPECT_NE(rerouted[0].id, first);
    // The last value read was 1900, so 2000 leaves 100 for the new connection.
    EXPECT_EQ(StatisticsOf(backend, rerouted[0].id).bytesRcvd, 100u);
}

TEST_F(NetdevBackendTest, DialAndHangUpSetTheLinkAndMapTheirErrors)
{
    net.addInterface(If0, 3, "down");
    net.setCounter(If0, "tx_bytes", 7000);
    // Named in the list, the interface counts as connected as soon as its link is up, so this test
    // needs no routes.
    NetdevBackend backend(net.config({If0}));
    EXPECT_TRUE(ConnectionsOf(backend).empty());

    std::uint32_t id = 0;
    ASSERT_EQ(backend.dial(If0, {}, id), 0);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(net.linkRequests, std::vector<std::string>{std::string(If0) + " up"});
    EXPECT_EQ(ConnectionsOf(backend).at(0).id, id);
    // What the link carried before the dial belongs to no connection of ours.
    net.setCounter(If0, "tx_bytes", 7250);
    EXPECT_EQ(StatisticsOf(backend, id).bytesSent, 250u);

    std::uint32_t again = 0;
    // Answered without touching the link, which is why the number of requests stays at one.
    EXPECT_EQ(backend.dial(If0, {}, again), 0); // already connected: that connection
    EXPECT_EQ(again, id);
    EXPECT_EQ(net.linkRequests.size(), 1u);

    EXPECT_EQ(backend.hangUp(id), 0);
    EXPECT_EQ(net.linkRequests.back(), std::string(If0) + " down");
    EXPECT_TRUE(ConnectionsOf(backend).empty());
    EXPECT_EQ(backend.hangUp(id), static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE));

    // The counter stood at 7250 when the first connection ended, and the new one starts there with
    // 0 bytes sent.
    ASSERT_EQ(backend.dial(If0, {}, again), 0);
    EXPECT_NE(again, id);
    EXPECT_EQ(StatisticsOf(backend, again).bytesSent, 0u);

    DialCredentials credentials;
    EXPECT_EQ(backend.dialParams(If0, credentials), 0);
    EXPECT_EQ(backend.dialParams("lo", credentials), static_cast<int>(ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
    EXPECT_EQ(backend.dial("ntnone9", {}, id), static_cast<int>(ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));

    const std::pair<int, int> errors[] = {
        {EPERM, static_cast<int>(ras::ERROR_PERMISSION_DENIED)},
        {EACCES, static_cast<int>(ras::ERROR_PERMISSION_DENIED)},
        {ENODEV, static_cast<int>(ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY)},
        {EBUSY, EBUSY}, // any other failure: the system's own code and text
    };
    // A failed hang-up must leave the connection listed under its id, so that the caller can try
    // again with the same one.
    for (const auto& [err, code] : errors) {
        net.linkError = err;
        EXPECT_EQ(backend.hangUp(again), code) << err;
        EXPECT_EQ(ConnectionsOf(backend).size(), 1u);
    }
    net.linkError = 0;
    // The link has to be down before the last step, because a dial of a connected entry returns
    // early and would never reach the refused request.
    ASSERT_EQ(backend.hangUp(again), 0);
    net.linkError = EPERM;
    EXPECT_EQ(backend.dial(If0, {}, id), static_cast<int>(ras::ERROR_PERMISSION_DENIED));
    EXPECT_EQ(id, 0u);
}

// Link control is off unless the settings turn it on: no link is set up or down, a dial of a
// connected entry still answers with its connection.
TEST_F(NetdevBackendTest, WithoutLinkControlNoLinkIsSetUpOrDown)
{
    net.addInterface(If0, 3, "up");
    net.addInterface(If1, 4, "down");
    net.setRoutes(DefaultRouteV4(If0), {});
    NetdevConfig config = net.config();
    // Only the switch is turned off. The callback stays in place and would record any request, so
    // the empty list at the end proves that none was made.
    config.linkControl = false;
    NetdevBackend backend(config);
    const std::vector<BackendConnection> active = ConnectionsOf(backend);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(backend.hangUp(active[0].id), static_cast<int>(ras::ERROR_NO_LINK_CONTROL));
    std::uint32_t id = 0;
    EXPECT_EQ(backend.dial(If1, {}, id), static_cast<int>(ras::ERROR_NO_LINK_CONTROL));
    EXPECT_EQ(id, 0u);
    // This has to work without link control, as nothing needs to be changed to answer it.
    ASSERT_EQ(backend.dial(If0, {}, id), 0);
    EXPECT_EQ(id, active[0].id);
    EXPECT_TRUE(net.linkRequests.empty());
    EXPECT_EQ(ConnectionsOf(backend).size(), 1u);
}

TEST_F(NetdevBackendTest, InterfacesThatDoNotExistAreToldOnce)
{
    net.addInterface(If0, 3, "up");
    // The existing interface stands between the two missing ones, to show that the notice skips it
    // and keeps the others in the order of the list.
    NetdevBackend named(net.config({"ntgone8", If0, "ntgone9"}));
    const std::vector<std::string> notice = named.takeStartNotice();
    ASSERT_EQ(notice.size(), 2u);
    EXPECT_EQ(notice[0],
              "Warning: Interfaces= in section RemoteAccess names interfaces that do not exist: ntgone8, ntgone9.");
    // Taking the notice empties it, so a caller may ask again without repeating the warning.
    EXPECT_TRUE(named.takeStartNotice().empty()) << "told twice";
    EXPECT_TRUE(NetdevBackend(net.config({If0})).takeStartNotice().empty());
    EXPECT_TRUE(NetdevBackend(net.config()).takeStartNotice().empty());
}

// A link that comes up late: the dial waits in the event loop, where a second dial is refused.
TEST_F(NetdevBackendTest, ADialWaitsInTheEventLoop)
{
    net.addInterface(If0, 3, "down");
    // The up request succeeds but the files stay at down, so the dial has to keep waiting.
    net.upRequestsComeUp = false;
    NetdevBackend backend(net.config({If0}));
    // No valid result, so it shows if the timer never ran during the dial.
    int secondDial = -1;
    // Fires well inside the one-second wait, and only if the waiting dial lets the event loop run.
    // It tries the second dial first and then brings the link up, which lets the outer dial
    // finish. The captured locals are still alive then, because the outer dial has not returned.
    QTimer::singleShot(150, [&] {
        std::uint32_t other = 0;
        secondDial = backend.dial(If0, {}, other);
        net.setLink(If0, true);
    });
    std::uint32_t id = 0;
    ASSERT_EQ(backend.dial(If0, {}, id), 0);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(secondDial, static_cast<int>(ras::ERROR_DIAL_ALREADY_IN_PROGRESS));
}

TEST_F(NetdevBackendTest, DialOfALinkThatDoesNotComeUpFailsAfterTheWait)
{
    net.addInterface(If0, 3, "down");
    net.upRequestsComeUp = false;
    NetdevConfig config = net.config({If0});
    // The wait passes in real time, so it is kept short.
    config.dialWaitMs = 60;
    NetdevBackend backend(config);
    // Starts with a value of its own to show that a failed dial resets it to 0.
    std::uint32_t id = 5;
    EXPECT_EQ(backend.dial(If0, {}, id), static_cast<int>(ras::ERROR_NO_ANSWER));
    EXPECT_EQ(id, 0u);
}

TEST(NetdevRouteTable, ParsesTheKernelTables)
{
    // The route of wg0 is up but carries the reject flag, 0200, so it must not count. The broken
    // line has to be skipped without ending the parse, because ppp0 comes after it; ppp0 counts
    // although its route has no gateway.
    const QByteArray v4 = RouteHeader + SubnetRouteV4("eth0") + DefaultRouteV4("eth0") + DefaultRouteV4("wg0", "0203")
        + "garbage line\n" + DefaultRouteV4("ppp0", "0001");
    EXPECT_EQ(netdev::DefaultRouteInterfacesIpv4(v4.toStdString()), (std::set<std::string>{"eth0", "ppp0"}));
    // The header alone, an empty file: nothing.
    EXPECT_TRUE(netdev::DefaultRouteInterfacesIpv4(RouteHeader.toStdString()).empty());
    EXPECT_TRUE(netdev::DefaultRouteInterfacesIpv4("").empty());
    // Next to a good default route stand an unreachable one on lo and a link-local route, whose
    // destination and prefix length are not zero. Only eth1 may remain.
    const QByteArray v6 = DefaultRouteV6("eth1") + DefaultRouteV6("lo", "00200200")
        + "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
          "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth2\n";
    EXPECT_EQ(netdev::DefaultRouteInterfacesIpv6(v6.toStdString()), std::set<std::string>{"eth1"});
}

TEST_F(NetdevBackendTest, FactoryChoosesFromTheSettingsFile)
{
    net.addInterface(If0, 3);
    BackendSystemPaths paths{net.sys().toStdString(), net.proc().toStdString()};
    // No pppd peers and no system bus here, so `auto` comes down to netdev.
    paths.pppPeers = QString(folder() + QStringLiteral("/no/peers")).toStdString();
    paths.systemBusAddress = QString(QStringLiteral("unix:path=") + folder() + QStringLiteral("/no/bus")).toStdString();
    struct Case {
        QByteArray ini;
        const char* backend; // null: none can start
        const char* errorPart;
    };
    // An empty file behaves like auto. Section, key and value match in any case and with spaces
    // around them, and name() still gives the lower-case form. An unknown name must not fall back
    // to another back end, and the message has to quote it.
    const Case cases[] = {
        {"", "netdev", nullptr},
        {"[RemoteAccess]\r\nBackend=auto\r\n", "netdev", nullptr},
        {"[remoteaccess]\r\n backend = NetDev \r\n", "netdev", nullptr},
        {"[RemoteAccess]\r\nBackend=Simulated\r\n", "simulated", nullptr},
        {"[RemoteAccess]\r\nBackend=carrier-pigeon\r\n", nullptr, "\"carrier-pigeon\""},
    };
    for (const Case& k : cases) {
        writeIni(k.ini);
        // Filled beforehand to show that success clears the text left from an earlier attempt.
        QString error = QStringLiteral("stale");
        const std::unique_ptr<RemoteAccessBackend> backend = CreateRemoteAccessBackend(folder(), error, paths);
        if (k.backend) {
            ASSERT_TRUE(backend) << k.ini.constData();
            EXPECT_EQ(backend->name(), k.backend);
            EXPECT_TRUE(error.isEmpty());
        } else {
            EXPECT_FALSE(backend);
            EXPECT_TRUE(error.contains(QLatin1String(k.errorPart))) << error.toStdString();
        }
    }

    // Interfaces= reaches the back end: the interface counts without a route.
    writeIni("[RemoteAccess]\r\nBackend=netdev\r\nInterfaces= ntother ; " + QByteArray(If0) + "\r\n");
    QString error;
    std::unique_ptr<RemoteAccessBackend> listed = CreateRemoteAccessBackend(folder(), error, paths);
    ASSERT_TRUE(listed);
    EXPECT_EQ(ConnectionsOf(*listed).size(), 1u);

    // The settings file still asks for netdev, so there is nothing to fall back on when its folder
    // is missing. The message must name both the back end and the folder.
    const BackendSystemPaths missing{QString(folder() + QStringLiteral("/no/sys/class/net")).toStdString(),
                                     paths.procNet};
    EXPECT_FALSE(CreateRemoteAccessBackend(folder(), error, missing));
    EXPECT_TRUE(error.contains(QLatin1String("\"netdev\""))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("/no/sys/class/net"))) << error.toStdString();
}

} // namespace
} // namespace nettal::test
