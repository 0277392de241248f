// The Linux-interface back end against the real kernel: a veth pair between two network
// namespaces of our own, traffic across it, and the test binary itself re-run inside one of
// them (where /sys and /proc/net show only that namespace).

#include "monitor/backends/netdev/netdev_backend.h"
#include "monitor/poll.h"
#include "monitor/ras/ras_error_codes.h"
#include "monitor/ras_layer.h"
#include "monitor/remote_access_state.h"
#include "monitor_fixture.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "support/monitor/backend_probes.h"
#include "support/platform/run_program.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <linux/if_tun.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace nettal::test {
namespace {

// Set for the child run inside the namespace: the path of `ip`.
constexpr char ChildVariable[] = "NETTAL_NETNS_CHILD_IP";
constexpr char Link[] = "ntv0";
constexpr char PeerLink[] = "ntv1";
constexpr char Address[] = "10.213.47.1/30";
constexpr char PeerAddress[] = "10.213.47.2";
constexpr char PeerAddressWithPrefix[] = "10.213.47.2/30";

QString FindIp()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("ip"));
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(QStringLiteral("ip"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

// Two namespaces joined by a veth pair, with addresses and a default route in the first;
// removed again (with the pair) when it goes out of scope.
class NamespacePair {
public:
    explicit NamespacePair(QString ip)
        : ip_(std::move(ip)), a_(QStringLiteral("nettal-test-%1-a").arg(::getpid())),
          b_(QStringLiteral("nettal-test-%1-b").arg(::getpid()))
    {
        const QString l = QLatin1String(Link), p = QLatin1String(PeerLink);
        const QList<QStringList> steps = {
            {QStringLiteral("netns"), QStringLiteral("add"), a_},
            {QStringLiteral("netns"), QStringLiteral("add"), b_},
            {QStringLiteral("link"), QStringLiteral("add"), l, QStringLiteral("netns"), a_, QStringLiteral("type"),
             QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), p, QStringLiteral("netns"), b_},
            // No IPv6 link-local addresses: no router or neighbour chatter on the counters.
            {QStringLiteral("-n"), a_, QStringLiteral("link"), QStringLiteral("set"), l, QStringLiteral("addrgenmode"),
             QStringLiteral("none")},
            {QStringLiteral("-n"), b_, QStringLiteral("link"), QStringLiteral("set"), p, QStringLiteral("addrgenmode"),
             QStringLiteral("none")},
            {QStringLiteral("-n"), a_, QStringLiteral("addr"), QStringLiteral("add"), QLatin1String(Address),
             QStringLiteral("dev"), l},
            {QStringLiteral("-n"), b_, QStringLiteral("addr"), QStringLiteral("add"),
             QLatin1String(PeerAddressWithPrefix), QStringLiteral("dev"), p},
            {QStringLiteral("-n"), a_, QStringLiteral("link"), QStringLiteral("set"), l, QStringLiteral("up")},
            {QStringLiteral("-n"), b_, QStringLiteral("link"), QStringLiteral("set"), p, QStringLiteral("up")},
            {QStringLiteral("-n"), a_, QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("default"),
             QStringLiteral("via"), QLatin1String(PeerAddress)},
        };
        for (const QStringList& step : steps) {
            const ProgramRun run = RunProgram(ip_, step);
            if (!run.ok) {
                failure_ =
                    QStringLiteral("ip ") + step.join(QLatin1Char(' ')) + QStringLiteral(": ") + run.output.trimmed();
                return;
            }
        }
        ready_ = true;
    }
    ~NamespacePair()
    {
        RunProgram(ip_, {QStringLiteral("netns"), QStringLiteral("delete"), a_});
        RunProgram(ip_, {QStringLiteral("netns"), QStringLiteral("delete"), b_});
    }
    bool ready() const { return ready_; }
    const QString& failure() const { return failure_; }
    const QString& first() const { return a_; }

private:
    QString ip_, a_, b_, failure_;
    bool ready_ = false;
};

TEST(NetdevKernel, CountersAndLinkStateInsideANetworkNamespace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making network namespaces needs root";
    const QString ip = FindIp();
    if (ip.isEmpty())
        GTEST_SKIP() << "the ip program (iproute2) is not installed";
    NamespacePair pair(ip);
    if (!pair.ready())
        GTEST_SKIP() << "network namespaces cannot be made here: " << pair.failure().toStdString();

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(ChildVariable), ip);
    child.setProcessEnvironment(env);
    child.start(ip,
                {QStringLiteral("netns"), QStringLiteral("exec"), pair.first(), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=NetdevKernelChild.*:NetdevAccountingKernelChild.*")});
    ASSERT_TRUE(child.waitForFinished(90000)) << "the run inside the namespace did not end";
    const std::string output = child.readAll().toStdString();
    // The figures and the kinds the kernel lacks, as the runs inside print them.
    for (const QString& line : QString::fromStdString(output).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("[ ")) && !line.startsWith(QLatin1String("[  "))
            && !line.startsWith(QLatin1String("[ RUN")))
            std::cout << line.toStdString() << std::endl;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 7 tests."), std::string::npos) << "the runs inside the namespace did not pass";
}

std::uint64_t SysfsCounter(const char* file, const char* link = Link)
{
    std::ifstream in(std::string("/sys/class/net/") + link + "/statistics/" + file);
    std::uint64_t value = 0;
    in >> value;
    return value;
}

void SendUdp(const char* address, const void* data, std::size_t size)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9); // discard; the peer answers with port-unreachable, which is fine
    ASSERT_EQ(::inet_pton(AF_INET, address, &to.sin_addr), 1);
    ::sendto(fd, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
}

void SendUdpBurst(int datagrams, std::size_t size, const char* address = PeerAddress)
{
    const std::string payload(size, 'n');
    for (int i = 0; i < datagrams; ++i)
        SendUdp(address, payload.data(), payload.size());
}

// Runs `ip` with the arguments; fails the test when it does not succeed.
void Ip(const QString& ip, const QString& arguments)
{
    const ProgramRun run = RunProgram(ip, arguments.split(QLatin1Char(' ')));
    ASSERT_TRUE(run.ok) << "ip " << arguments.toStdString() << ": " << run.output.toStdString();
}

TEST(NetdevKernelChild, InsideTheNamespace)
{
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "runs inside the namespace that NetdevKernel makes";
    const QString ip = qEnvironmentVariable(ChildVariable);

    NetdevBackend routed(NetdevConfig{});
    std::vector<std::string> names;
    ASSERT_EQ(routed.entries(names), 0);
    EXPECT_EQ(names, std::vector<std::string>{Link});

    const std::vector<BackendConnection> active = ConnectionsOf(routed);
    ASSERT_EQ(active.size(), 1u);
    const std::uint32_t first = active[0].id;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(active[0].entryName, Link);
    EXPECT_EQ(active[0].deviceType, "lan");

    // The connection counts from the back end's start, never more than the kernel shows.
    LinkCounters c = StatisticsOf(routed, first);
    EXPECT_LE(c.bytesSent, SysfsCounter("tx_bytes"));
    EXPECT_EQ(c.bitsPerSecond, 10000000000u); // veth reports 10000 Mbit/s

    const int datagrams = 40;
    const std::size_t size = 1200;
    SendUdpBurst(datagrams, size);
    const std::uint64_t burst = datagrams * (size + 8 + 20 + 14); // UDP, IPv4 and Ethernet headers
    EXPECT_TRUE(WaitFor([&] { return StatisticsOf(routed, first).bytesSent >= c.bytesSent + burst; }));
    EXPECT_TRUE(WaitFor([&] { return StatisticsOf(routed, first).bytesRcvd > c.bytesRcvd; })); // ARP, ICMP replies
    EXPECT_GE(StatisticsOf(routed, first).framesSent, c.framesSent + datagrams);

    // The entry list serves from the last enumeration only until the kernel announces a link
    // coming or going: a new pair is listed at once, without a poll in between, and so is its end.
    Ip(ip, QStringLiteral("link add nte0 type veth peer name nte1"));
    ASSERT_EQ(routed.entries(names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{Link, "nte1", "nte0"})) << "listed by interface index";
    Ip(ip, QStringLiteral("link del nte0"));
    ASSERT_EQ(routed.entries(names), 0);
    EXPECT_EQ(names, std::vector<std::string>{Link});
    EXPECT_EQ(ConnectionsOf(routed).at(0).id, first) << "the connection goes on";

    // Link control is off unless asked for: the hang-up is refused and the link stays up.
    EXPECT_EQ(routed.hangUp(first), static_cast<int>(ras::ERROR_NO_LINK_CONTROL));
    ASSERT_EQ(ConnectionsOf(routed).size(), 1u);

    // With link control, a hang-up takes the link down, and with it the kernel drops the link's
    // routes (a static one too) and its IPv6 addresses; Connect brings it back with all of them.
    Ip(ip, QStringLiteral("-6 addr add fd00:213:47::1/64 dev %1 nodad").arg(QLatin1String(Link)));
    Ip(ip, QStringLiteral("route add 10.99.0.0/16 via %1").arg(QLatin1String(PeerAddress)));
    const auto setup = [&] {
        QString text;
        for (const QString& arguments : {QStringLiteral("-4 route show"), QStringLiteral("-6 route show"),
                                         QStringLiteral("addr show dev %1").arg(QLatin1String(Link))})
            text += RunProgram(ip, arguments.split(QLatin1Char(' '))).output;
        return text;
    };
    const QString before = setup();
    ASSERT_TRUE(before.contains(QStringLiteral("default via"))) << before.toStdString();
    NetdevConfig control;
    control.linkControl = true;
    NetdevBackend controlled(control);
    ASSERT_EQ(ConnectionsOf(controlled).size(), 1u);
    const std::uint32_t up = ConnectionsOf(controlled).at(0).id;
    ASSERT_EQ(controlled.hangUp(up), 0);
    EXPECT_TRUE(ConnectionsOf(controlled).empty());
    EXPECT_TRUE(ConnectionsOf(routed).empty());
    LinkState state = LinkState::Connected;
    EXPECT_EQ(controlled.state(up, state), 0);
    EXPECT_EQ(state, LinkState::Disconnected);
    EXPECT_FALSE(setup().contains(QStringLiteral("10.99.0.0/16"))) << "the kernel kept the routes";
    EXPECT_FALSE(setup().contains(QStringLiteral("fd00:213:47::1"))) << "the kernel kept the IPv6 address";

    std::uint32_t id = 0;
    ASSERT_EQ(controlled.dial(Link, {}, id), 0);
    EXPECT_NE(id, up);
    EXPECT_TRUE(WaitFor([&] { return setup() == before; })) << "before:\n"
                                                            << before.toStdString() << "after:\n"
                                                            << setup().toStdString();
    // The new connection counts from the hang-up, not from the start.
    EXPECT_LT(StatisticsOf(controlled, id).bytesSent, burst);

    // Named in Interfaces=, the link is a connection whenever it is up: dial and hang up.
    NetdevConfig listed;
    listed.interfaces = {Link};
    listed.linkControl = true;
    NetdevBackend named(listed);
    const std::uint32_t current = ConnectionsOf(named).at(0).id;
    ASSERT_EQ(named.hangUp(current), 0);
    EXPECT_TRUE(ConnectionsOf(named).empty());
    ASSERT_EQ(named.dial(Link, {}, id), 0);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, current);
    ASSERT_EQ(ConnectionsOf(named).size(), 1u);

    // Without the right to change links: the permission code, and the link stays as it was.
    ASSERT_EQ(::seteuid(65534), 0);
    const int denied = named.hangUp(id);
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_EQ(denied, static_cast<int>(ras::ERROR_PERMISSION_DENIED));
    EXPECT_EQ(ConnectionsOf(named).size(), 1u);

    // The next test in this namespace starts from the link with its address only.
    Ip(ip, QStringLiteral("route del default"));
    Ip(ip, QStringLiteral("route del 10.99.0.0/16"));
    Ip(ip, QStringLiteral("-6 addr del fd00:213:47::1/64 dev %1").arg(QLatin1String(Link)));
}

// A tun device held open by this process, as a VPN program holds its tunnel.
class TunDevice {
public:
    explicit TunDevice(const char* name, short mode = IFF_TUN)
    {
        fd_ = ::open("/dev/net/tun", O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            return;
        ifreq request{};
        request.ifr_flags = static_cast<short>(mode | IFF_NO_PI);
        std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
        if (::ioctl(fd_, TUNSETIFF, &request) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~TunDevice()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool open() const { return fd_ >= 0; }
    // What the tunnel was given to send crosses the wire, wrapped in UDP to the far end.
    std::size_t forwardTo(const char* farEnd)
    {
        std::size_t bytes = 0;
        char packet[2048];
        for (;;) {
            const ssize_t n = ::read(fd_, packet, sizeof packet);
            if (n <= 0)
                return bytes;
            SendUdp(farEnd, packet, static_cast<std::size_t>(n));
            bytes += static_cast<std::size_t>(n);
        }
    }

private:
    int fd_ = -1;
};

std::vector<std::string> NamesOf(const std::vector<BackendConnection>& active)
{
    std::vector<std::string> names;
    for (const BackendConnection& c : active)
        names.push_back(c.entryName);
    return names;
}

std::uint64_t SentBy(RemoteAccessBackend& b)
{
    std::uint64_t sent = 0;
    for (const BackendConnection& c : ConnectionsOf(b))
        sent += StatisticsOf(b, c.id).bytesSent;
    return sent;
}

TEST(NetdevKernelChild, TwoRoutesADockedLinkAndATunnel)
{
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "runs inside the namespace that NetdevKernel makes";
    const QString ip = qEnvironmentVariable(ChildVariable);
    const char* const Docked = "ntw0";
    const char* const Tunnel = "ntt0";
    const char* const Outside = "198.51.100.7"; // beyond every default route

    // The first line with the preferred default route.
    Ip(ip, QStringLiteral("link set %1 up").arg(QLatin1String(Link)));
    ASSERT_TRUE(WaitFor([&] {
        return RunProgram(ip,
                          {QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("default"),
                           QStringLiteral("via"), QLatin1String(PeerAddress), QStringLiteral("metric"),
                           QStringLiteral("100")})
            .ok;
    }));
    NetdevBackend backend(NetdevConfig{});
    ASSERT_EQ(NamesOf(ConnectionsOf(backend)), std::vector<std::string>{Link});

    // A link docked later, which carried traffic before it got its route: from first sight.
    Ip(ip, QStringLiteral("link add %1 type veth peer name ntw1").arg(QLatin1String(Docked)));
    Ip(ip, QStringLiteral("link set %1 addrgenmode none").arg(QLatin1String(Docked)));
    Ip(ip, QStringLiteral("link set ntw1 addrgenmode none"));
    Ip(ip, QStringLiteral("addr add 10.213.48.1/30 dev %1").arg(QLatin1String(Docked)));
    Ip(ip, QStringLiteral("link set ntw1 up"));
    Ip(ip, QStringLiteral("link set %1 up").arg(QLatin1String(Docked)));
    Ip(ip, QStringLiteral("neigh replace 10.213.48.2 lladdr 02:00:5e:10:00:02 dev %1").arg(QLatin1String(Docked)));
    const int datagrams = 40;
    const std::size_t size = 1200;
    const std::uint64_t burst = datagrams * (size + 8 + 20 + 14);
    ASSERT_TRUE(WaitFor([&] {
        SendUdpBurst(1, size, "10.213.48.2");
        return SysfsCounter("tx_bytes", Docked) > 0;
    }));
    SendUdpBurst(datagrams, size, "10.213.48.2");
    ASSERT_TRUE(WaitFor([&] { return SysfsCounter("tx_bytes", Docked) >= burst; }));
    Ip(ip, QStringLiteral("route add default via 10.213.48.2 dev %1 metric 600").arg(QLatin1String(Docked)));
    std::vector<BackendConnection> active = ConnectionsOf(backend);
    // The preferred route's line is listed last, so the window shows the line that carries traffic.
    ASSERT_EQ(NamesOf(active), (std::vector<std::string>{Docked, Link}));
    const std::uint32_t docked = active[0].id;
    const std::uint32_t line = active[1].id;
    EXPECT_LT(StatisticsOf(backend, docked).bytesSent, burst);

    // Traffic out goes through the preferred route and is counted there.
    const std::uint64_t lineBefore = StatisticsOf(backend, line).bytesSent;
    const std::uint64_t dockedBefore = StatisticsOf(backend, docked).bytesSent;
    SendUdpBurst(datagrams, size, Outside);
    EXPECT_TRUE(WaitFor([&] { return StatisticsOf(backend, line).bytesSent >= lineBefore + burst; }));
    EXPECT_LT(StatisticsOf(backend, docked).bytesSent, dockedBefore + burst);
    {
        NetdevConfig named;
        named.interfaces = {Link, Docked};
        NetdevBackend listed(named);
        EXPECT_EQ(NamesOf(ConnectionsOf(listed)), (std::vector<std::string>{Docked, Link}));
    }

    // A VPN takes the default route; its packets cross the first line wrapped in UDP.
    TunDevice tun(Tunnel);
    ASSERT_TRUE(tun.open()) << "no tun device: " << std::strerror(errno);
    Ip(ip, QStringLiteral("link set %1 up").arg(QLatin1String(Tunnel)));
    Ip(ip, QStringLiteral("addr add 10.213.49.1/24 dev %1").arg(QLatin1String(Tunnel)));
    Ip(ip, QStringLiteral("route add default dev %1 metric 50").arg(QLatin1String(Tunnel)));
    EXPECT_EQ(NamesOf(ConnectionsOf(backend)), (std::vector<std::string>{Docked, Link}));
    const std::uint64_t counted = SentBy(backend);
    SendUdpBurst(datagrams, size, Outside);
    // The tun driver counts what it sends when the VPN program reads it.
    std::size_t wrapped = 0;
    ASSERT_TRUE(WaitFor([&] {
        wrapped += tun.forwardTo(PeerAddress);
        return wrapped >= datagrams * (size + 8 + 20);
    }));
    EXPECT_GE(SysfsCounter("tx_bytes", Tunnel), wrapped);
    // Counted once, on the wire: the tunnel's own bytes are not added to them.
    EXPECT_TRUE(WaitFor([&] { return SentBy(backend) >= counted + wrapped; }));
    EXPECT_LT(SentBy(backend), counted + 2 * wrapped);
    {
        NetdevConfig named;
        named.interfaces = {Tunnel};
        NetdevBackend listed(named);
        active = ConnectionsOf(listed);
        ASSERT_EQ(NamesOf(active), std::vector<std::string>{Tunnel});
        EXPECT_EQ(active[0].deviceType, "vpn");
    }

    // When the tunnel is the only route out, it is the line: once the lines' grace of one poll
    // without their route has passed (until then they still carry the tunnel).
    Ip(ip, QStringLiteral("route del default dev %1").arg(QLatin1String(Docked)));
    Ip(ip, QStringLiteral("route del default dev %1").arg(QLatin1String(Link)));
    EXPECT_EQ(ConnectionsOf(backend).size(), 2u);
    EXPECT_TRUE(WaitFor([&] { return NamesOf(ConnectionsOf(backend)) == std::vector<std::string>{Tunnel}; }));
    active = ConnectionsOf(backend);
    ASSERT_EQ(NamesOf(active), std::vector<std::string>{Tunnel});
    EXPECT_EQ(active[0].deviceType, "vpn");
}

// Every tunnel kind this kernel can make, over the counted line: listed beside it but never
// counted on top of it; when it holds the only default route it is the line instead.
TEST(NetdevKernelChild, TunnelsOfEveryKindOverTheLineAreCountedOnce)
{
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "runs inside the namespace that NetdevKernel makes";
    const QString ip = qEnvironmentVariable(ChildVariable);
    const QString line = QLatin1String(Link);
    const char* const Tunnel = "ntk0";
    const char* const Outside = "198.51.100.7";
    struct Kind {
        const char* name;
        const char* arguments; // after "ip link add ntk0 type"; empty: a tap device held open here
        bool carriesTraffic; // the far end is reachable, so traffic through it crosses the line
    };
    const Kind kinds[] = {
        {"vxlan", "vxlan id 42 remote 10.213.47.2 local 10.213.47.1 dstport 4789 dev ntv0", true},
        {"geneve", "geneve id 42 remote 10.213.47.2", true},
        {"gretap", "gretap remote 10.213.47.2 local 10.213.47.1", true},
        {"gre", "gre remote 10.213.47.2 local 10.213.47.1", true},
        {"ipip", "ipip remote 10.213.47.2 local 10.213.47.1", true},
        {"vti", "vti remote 10.213.47.2 local 10.213.47.1", false},
        {"xfrm", "xfrm if_id 7 dev ntv0", false},
        {"wireguard", "wireguard", false},
        {"bareudp", "bareudp dstport 6635 ethertype ipv4", false},
        {"tap", "", false},
    };
    std::vector<std::string> tried;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Ip(ip, QStringLiteral("link set %1 up").arg(line));
        RunProgram(ip, {QStringLiteral("route"), QStringLiteral("del"), QStringLiteral("default")});
        RunProgram(ip, {QStringLiteral("route"), QStringLiteral("del"), QStringLiteral("default")});
        Ip(ip, QStringLiteral("route add default via %1 dev %2 metric 100").arg(QLatin1String(PeerAddress), line));
        std::unique_ptr<TunDevice> tap;
        if (*kind.arguments == '\0') {
            tap = std::make_unique<TunDevice>(Tunnel, IFF_TAP);
            if (!tap->open())
                continue;
        } else if (!RunProgram(ip,
                               QString(QStringLiteral("link add %1 type ").arg(QLatin1String(Tunnel))
                                       + QLatin1String(kind.arguments))
                                   .split(QLatin1Char(' ')))
                        .ok) {
            continue; // this kernel does not offer the kind
        }
        tried.push_back(kind.name);
        Ip(ip, QStringLiteral("link set %1 addrgenmode none").arg(QLatin1String(Tunnel)));
        Ip(ip, QStringLiteral("addr add 10.213.50.1/24 dev %1").arg(QLatin1String(Tunnel)));
        Ip(ip, QStringLiteral("link set %1 up").arg(QLatin1String(Tunnel)));
        RunProgram(ip,
                   QStringLiteral("neigh replace 10.213.50.2 lladdr 02:00:5e:10:00:03 dev %1")
                       .arg(QLatin1String(Tunnel))
                       .split(QLatin1Char(' ')));
        Ip(ip, QStringLiteral("route add default via 10.213.50.2 dev %1 metric 50 onlink").arg(QLatin1String(Tunnel)));

        NetdevBackend backend(NetdevConfig{});
        EXPECT_EQ(NamesOf(ConnectionsOf(backend)), std::vector<std::string>{Link});
        if (kind.carriesTraffic) {
            const std::uint64_t counted = SentBy(backend);
            const std::uint64_t tunnelBefore = SysfsCounter("tx_bytes", Tunnel);
            SendUdpBurst(40, 1200, Outside);
            ASSERT_TRUE(WaitFor([&] { return SysfsCounter("tx_bytes", Tunnel) >= tunnelBefore + 40 * 1200; }));
            const std::uint64_t wrapped = SysfsCounter("tx_bytes", Tunnel) - tunnelBefore;
            // On the wire with the tunnel's own headers, once.
            EXPECT_TRUE(WaitFor([&] { return SentBy(backend) >= counted + wrapped; }));
            EXPECT_LT(SentBy(backend), counted + 2 * wrapped);
        }

        // The line loses its route: the tunnel is the only way out, so it is the line.
        Ip(ip, QStringLiteral("route del default dev %1").arg(line));
        EXPECT_TRUE(WaitFor([&] { return NamesOf(ConnectionsOf(backend)) == std::vector<std::string>{Tunnel}; }));
        const std::vector<BackendConnection> alone = ConnectionsOf(backend);
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(alone[0].deviceType, "vpn");

        tap.reset();
        RunProgram(ip, QStringLiteral("link del %1").arg(QLatin1String(Tunnel)).split(QLatin1Char(' ')));
    }
    std::string names;
    for (const std::string& name : tried)
        names += ' ' + name;
    std::cout << "[ tunnels ] kinds this kernel offers:" << names << std::endl;
    EXPECT_FALSE(tried.empty());
}

// Links stacked on the line, each with a default route preferred over the line's: their bytes
// cross the line as well, so only the line counts them, once. A bridge and its port, both
// named in Interfaces=, count once by the bridge. Kinds this kernel lacks are skipped, named.
TEST(NetdevKernelChild, StackedLinksAreCountedOnceByTheLinkThatReachesOut)
{
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "runs inside the namespace that NetdevKernel makes";
    const QString ip = qEnvironmentVariable(ChildVariable);
    const QString line = QLatin1String(Link);
    const char* const Outside = "198.51.100.7";
    struct Kind {
        const char* name;
        const char* add; // "ip link add" and this
        const char* linkOut; // the link whose counters carry the bytes out
        std::vector<std::string> interfaces; // Interfaces=, empty: by the routes
    };
    const Kind kinds[] = {
        {"macvlan", "ntm0 link ntv0 type macvlan mode bridge", Link, {}},
        {"macvtap", "ntm0 link ntv0 type macvtap mode bridge", Link, {}},
        {"ipvlan", "ntm0 link ntv0 type ipvlan mode l2", Link, {}},
        {"vlan", "ntm0 link ntv0 type vlan id 7", Link, {}},
        {"bridge", "ntm0 type bridge", "ntz0", {"ntm0", "ntz0"}},
    };
    std::string offered, lacking;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Ip(ip, QStringLiteral("link set %1 up").arg(line));
        while (RunProgram(ip, {QStringLiteral("route"), QStringLiteral("del"), QStringLiteral("default")}).ok) {}
        Ip(ip, QStringLiteral("route add default via %1 dev %2 metric 100").arg(QLatin1String(PeerAddress), line));
        if (!RunProgram(ip, QString(QStringLiteral("link add ") + QLatin1String(kind.add)).split(QLatin1Char(' ')))
                 .ok) {
            lacking += std::string(" ") + kind.name;
            continue;
        }
        offered += std::string(" ") + kind.name;
        const bool bridge = std::string(kind.name) == "bridge";
        if (bridge) {
            RunProgram(ip, {QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("ntz0")});
            Ip(ip, QStringLiteral("link add ntz0 type veth peer name ntz1"));
            Ip(ip, QStringLiteral("link set ntz0 addrgenmode none"));
            Ip(ip, QStringLiteral("link set ntz1 addrgenmode none"));
            Ip(ip, QStringLiteral("link set ntz0 master ntm0"));
            Ip(ip, QStringLiteral("link set ntz1 up"));
            Ip(ip, QStringLiteral("link set ntz0 up"));
        }
        Ip(ip, QStringLiteral("link set ntm0 addrgenmode none"));
        Ip(ip, QStringLiteral("addr add 10.213.53.1/24 dev ntm0"));
        Ip(ip, QStringLiteral("link set ntm0 up"));
        Ip(ip, QStringLiteral("neigh replace 10.213.53.2 lladdr 02:00:5e:10:00:06 dev ntm0"));
        Ip(ip, QStringLiteral("route add default via 10.213.53.2 dev ntm0 metric 50 onlink"));

        NetdevConfig config;
        config.interfaces = kind.interfaces;
        NetdevBackend backend(config);
        EXPECT_TRUE(WaitFor(
            [&] { return NamesOf(ConnectionsOf(backend)) == std::vector<std::string>{bridge ? "ntm0" : Link}; }));
        const std::uint64_t counted = SentBy(backend);
        const std::uint64_t outBefore = SysfsCounter("tx_bytes", kind.linkOut);
        const std::uint64_t stackedBefore = SysfsCounter("tx_bytes", "ntm0");
        SendUdpBurst(40, 1200, Outside);
        ASSERT_TRUE(WaitFor([&] { return SysfsCounter("tx_bytes", kind.linkOut) >= outBefore + 40 * 1200; }));
        EXPECT_GE(SysfsCounter("tx_bytes", "ntm0"), stackedBefore + 40 * 1200) << "the bytes did not go through ntm0";
        const std::uint64_t carried = SysfsCounter("tx_bytes", kind.linkOut) - outBefore;
        EXPECT_TRUE(WaitFor([&] { return SentBy(backend) >= counted + carried; }));
        EXPECT_LT(SentBy(backend), counted + 2 * carried) << "counted twice";
        std::cout << "[ stacked ] " << kind.name << ": " << carried << " bytes out, " << SentBy(backend) - counted
                  << " counted" << std::endl;

        if (!bridge) {
            // The line loses its route: the stacked link is the way out now, and counts.
            Ip(ip, QStringLiteral("route del default dev %1").arg(line));
            EXPECT_TRUE(WaitFor([&] { return NamesOf(ConnectionsOf(backend)) == std::vector<std::string>{"ntm0"}; }));
        }
        RunProgram(ip, {QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("ntm0")});
        RunProgram(ip, {QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("ntz0")});
    }
    std::cout << "[ stacked ] kinds this kernel offers:" << offered << std::endl;
    if (!lacking.empty())
        std::cout << "[ stacked ] skipped, the kernel lacks them (ip link add fails):" << lacking << std::endl;
    EXPECT_FALSE(offered.empty());
}

// The poll over the real kernel, as the records get it: the back end, the shim, the poll and
// the store, with the fake clock standing in for the seconds that pass.
class NetdevAccountingKernelChild : public StoreFixture {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(ChildVariable))
            GTEST_SKIP() << "runs inside the namespace that NetdevKernel makes";
        StoreFixture::SetUp();
        ready_ = true;
        ip = qEnvironmentVariable(ChildVariable);
        SetMonitorUi(&ui);
        remoteAccess().RasConnections.assign(2, ras::RASCONNA{});
        ResetPollState();
        store().MonitorState.MonitoringActive = true;
        // Only the line of the namespace pair carries a default route.
        Ip(ip, QStringLiteral("link set %1 up").arg(QLatin1String(Link)));
        while (RunProgram(ip, {QStringLiteral("route"), QStringLiteral("del"), QStringLiteral("default")}).ok) {}
        Ip(ip,
           QStringLiteral("route add default via %1 dev %2 metric 100")
               .arg(QLatin1String(PeerAddress), QLatin1String(Link)));
    }
    void TearDown() override
    {
        if (!ready_)
            return;
        SetMonitorUi(nullptr);
        SetRemoteAccessBackend(nullptr);
        ResetPollState();
        StoreFixture::TearDown();
    }
    void startMonitoring()
    {
        SetRemoteAccessBackend(std::make_unique<NetdevBackend>(NetdevConfig{}));
        pollAfter(0);
        // netdev cannot tell what a line carried before: counting starts here, nobody is asked.
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(store().MonitorState.RecordedSent(), Fixed64());
    }
    void pollAfter(std::int64_t ms)
    {
        clock.advanceMs(ms);
        timUpdateStats_Timer();
        EXPECT_TRUE(store().MonitorState.ConnectionActive);
    }
    static std::int64_t recordedSent() { return store().MonitorState.RecordedSent().truncated(); }
    // A second line with its own default route, as Ethernet and Wi-Fi at once; its far end a
    // neighbour entry, so traffic to it leaves at once.
    void addSecondLine()
    {
        RunProgram(ip, {QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("ntz0")});
        Ip(ip, QStringLiteral("link add ntz0 type veth peer name ntz1"));
        Ip(ip, QStringLiteral("link set ntz0 addrgenmode none"));
        Ip(ip, QStringLiteral("link set ntz1 addrgenmode none"));
        Ip(ip, QStringLiteral("addr add 10.213.51.1/30 dev ntz0"));
        Ip(ip, QStringLiteral("link set ntz1 up"));
        Ip(ip, QStringLiteral("link set ntz0 up"));
        Ip(ip, QStringLiteral("neigh replace 10.213.51.2 lladdr 02:00:5e:10:00:05 dev ntz0"));
        Ip(ip, QStringLiteral("route add default via 10.213.51.2 dev ntz0 metric 600"));
    }

    QString ip;
    RecordingMonitorUi ui;

private:
    bool ready_ = false;
};

TEST_F(NetdevAccountingKernelChild, TwoDefaultRoutesFor15SecondsAre15SecondsOnline)
{
    addSecondLine();
    startMonitoring();
    EXPECT_EQ(ConnectionsOf(*GetRemoteAccessBackend()).size(), 2u);
    for (int second = 0; second < 15; ++second)
        pollAfter(1000);
    EXPECT_EQ(store().MonitorState.RecordedDuration(), Fixed64::fromInt(15000));
    RunProgram(ip, {QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("ntz0")});
}

// A second line deleted 50 ms after a transfer, before the next poll: its deletion's final
// counters give its last bytes.
TEST_F(NetdevAccountingKernelChild, ALineDeletedBetweenPollsIsCountedToItsLastByte)
{
    addSecondLine();
    startMonitoring();
    ASSERT_EQ(ConnectionsOf(*GetRemoteAccessBackend()).size(), 2u);
    pollAfter(500);
    const std::int64_t countedBefore = recordedSent();
    const std::uint64_t lineBefore = SysfsCounter("tx_bytes");
    const std::uint64_t secondBefore = SysfsCounter("tx_bytes", "ntz0");
    SendUdpBurst(800, 1250, "10.213.51.2"); // 1 MB
    ASSERT_TRUE(WaitFor([&] { return SysfsCounter("tx_bytes", "ntz0") >= secondBefore + 800 * 1250; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint64_t secondCarried = SysfsCounter("tx_bytes", "ntz0") - secondBefore;
    Ip(ip, QStringLiteral("link del ntz0"));
    pollAfter(500);
    const std::uint64_t lineCarried = SysfsCounter("tx_bytes") - lineBefore;
    EXPECT_EQ(recordedSent() - countedBefore, static_cast<std::int64_t>(secondCarried + lineCarried));
    std::cout << "[ deleted ] the kernel sent " << secondCarried << " bytes on ntz0, counted "
              << recordedSent() - countedBefore - static_cast<std::int64_t>(lineCarried) << std::endl;
    EXPECT_EQ(ConnectionsOf(*GetRemoteAccessBackend()).size(), 1u);
}

// The route goes and comes back (a metric changed, a DHCP renewal) with a poll in between:
// what the line carried meanwhile is counted, once.
TEST_F(NetdevAccountingKernelChild, AMetricSwapLosesNothing)
{
    startMonitoring();
    const std::uint64_t sentAtStart = SysfsCounter("tx_bytes");
    const char* const Outside = "198.51.100.7";
    const int datagrams = 40;
    const std::size_t size = 1200;
    const std::uint64_t burst = datagrams * (size + 8 + 20 + 14);
    SendUdpBurst(datagrams, size, Outside);
    ASSERT_TRUE(WaitFor([&] { return SysfsCounter("tx_bytes") >= sentAtStart + burst; }));
    Ip(ip, QStringLiteral("route del default dev %1").arg(QLatin1String(Link)));
    pollAfter(1000);
    Ip(ip,
       QStringLiteral("route add default via %1 dev %2 metric 50")
           .arg(QLatin1String(PeerAddress), QLatin1String(Link)));
    SendUdpBurst(datagrams, size, Outside);
    ASSERT_TRUE(WaitFor([&] { return SysfsCounter("tx_bytes") >= sentAtStart + 2 * burst; }));
    const std::uint64_t sentAtEnd = SysfsCounter("tx_bytes");
    pollAfter(1000);
    EXPECT_GE(recordedSent(), static_cast<std::int64_t>(sentAtEnd - sentAtStart));
    EXPECT_LT(recordedSent(), static_cast<std::int64_t>(sentAtEnd - sentAtStart + burst));
    EXPECT_EQ(store().MonitorState.RecordedDuration(), Fixed64::fromInt(2000));
}

} // namespace
} // namespace nettal::test
