// The NetworkManager back end counting a real interface: a veth pair between two network
// namespaces of our own, the test binary re-run inside one of them (where /sys shows only
// that namespace), with its own bus and NetworkManager mock there.

#include "monitor/backends/networkmanager/networkmanager_backend.h"
#include "nm_mock.h"
#include "support/monitor/backend_probes.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettal::test {
namespace {

// Set by the outer test only in the environment of the process it starts inside the namespace.
// Both NetworkManagerKernelChild tests skip without it, so an ordinary run of the binary never
// sends their traffic or makes their links in the host's own network.
constexpr char ChildVariable[] = "NETTAL_NM_NETNS_CHILD";
constexpr char Link[] = "ntnv0";
// Must stay the address given to the far end of the pair in the setup steps below, or the
// datagrams have no peer to go to.
constexpr char PeerAddress[] = "10.213.48.2";

// True only if the program ended by itself within 30 s with exit code 0; a failed start, a crash
// and a time-out all give false. The output, stdout and stderr together, is filled in on failure
// too, which is where the skip message gets its reason.
bool RunIp(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool done = process.waitForFinished(30000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void SendUdp(int datagrams, std::size_t size) { SendDatagrams(PeerAddress, datagrams, size); }

// An Ethernet device on the interface with a wired profile that may be activated on it.
void AddWiredProfile(NmMock& mock, const QString& device, const QString& interfaceName, const QString& name)
{
    const QString path = mock.addEthernetDevice(device, interfaceName);
    const QString profile = mock.addProfile(name, QStringLiteral("u-") + name, QStringLiteral("802-3-ethernet"));
    // The list is given its exact type so that it goes over D-Bus as an array of object paths.
    mock.setProperty(path, QStringLiteral("org.freedesktop.NetworkManager.Device"),
                     QStringLiteral("AvailableConnections"),
                     QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(profile)}));
}

TEST(NetworkManagerKernel, CountsARealInterfaceInsideANetworkNamespace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making network namespaces needs root";
    QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
    // The sbin directories are often missing from PATH, so they are searched before giving up.
    if (ip.isEmpty())
        ip = QStandardPaths::findExecutable(QStringLiteral("ip"),
                                            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (ip.isEmpty())
        GTEST_SKIP() << "the ip program (iproute2) is not installed";
    // The process id keeps two runs at the same time from colliding on the namespace names. The
    // interface names can be fixed, as each exists only inside its own namespace.
    const QString a = QStringLiteral("nettal-nm-%1-a").arg(::getpid());
    const QString b = QStringLiteral("nettal-nm-%1-b").arg(::getpid());
    const QString l = QLatin1String(Link), p = QStringLiteral("ntnv1");
    // Order matters: both namespaces must exist before the link is made straight into them, and
    // addrgenmode is set to none before the ends go up, so that the kernel gives them no IPv6
    // link-local address whose traffic would blur the byte counts. Both ends must be up for either
    // to carry anything.
    const QList<QStringList> steps = {
        {QStringLiteral("netns"), QStringLiteral("add"), a},
        {QStringLiteral("netns"), QStringLiteral("add"), b},
        {QStringLiteral("link"), QStringLiteral("add"), l, QStringLiteral("netns"), a, QStringLiteral("type"),
         QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), p, QStringLiteral("netns"), b},
        {QStringLiteral("-n"), a, QStringLiteral("link"), QStringLiteral("set"), l, QStringLiteral("addrgenmode"),
         QStringLiteral("none")},
        {QStringLiteral("-n"), b, QStringLiteral("link"), QStringLiteral("set"), p, QStringLiteral("addrgenmode"),
         QStringLiteral("none")},
        {QStringLiteral("-n"), a, QStringLiteral("addr"), QStringLiteral("add"), QStringLiteral("10.213.48.1/30"),
         QStringLiteral("dev"), l},
        {QStringLiteral("-n"), b, QStringLiteral("addr"), QStringLiteral("add"), QStringLiteral("10.213.48.2/30"),
         QStringLiteral("dev"), p},
        {QStringLiteral("-n"), a, QStringLiteral("link"), QStringLiteral("set"), l, QStringLiteral("up")},
        {QStringLiteral("-n"), b, QStringLiteral("link"), QStringLiteral("set"), p, QStringLiteral("up")},
    };
    QString failure;
    // Stops at the first step that fails, since later ones build on it. The reason is kept and not
    // reported yet, because the clean-up below has to run first.
    for (const QStringList& step : steps) {
        QString output;
        if (!RunIp(ip, step, &output)) {
            failure = step.join(QLatin1Char(' ')) + QStringLiteral(": ") + output.trimmed();
            break;
        }
    }
    if (failure.isEmpty()) {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(ChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(ip,
                    {QStringLiteral("netns"), QStringLiteral("exec"), a, QCoreApplication::applicationFilePath(),
                     QStringLiteral("--gtest_filter=NetworkManagerKernelChild.*")});
        // EXPECT rather than ASSERT from here on: an early return would leave the namespaces
        // behind.
        EXPECT_TRUE(child.waitForFinished(90000)) << "the run inside the namespace did not end";
        const std::string output = child.readAll().toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output;
        // Exit code 0 is not enough, as gtest also returns it when tests are skipped or the filter
        // matches none. The number has to follow the count of NetworkManagerKernelChild tests.
        EXPECT_NE(output.find("[  PASSED  ] 2 tests."), std::string::npos) << output;
        // The child's measurement lines are passed on, since its output is otherwise shown only on
        // failure.
        for (const QString& line : QString::fromStdString(output).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("[ deleted ]")))
                std::cout << line.toStdString() << std::endl;
    }
    // Run whether or not the setup succeeded; the results are ignored because a namespace may
    // never have been made. The veth pair goes with them.
    RunIp(ip, {QStringLiteral("netns"), QStringLiteral("delete"), a});
    RunIp(ip, {QStringLiteral("netns"), QStringLiteral("delete"), b});
    // Last, because GTEST_SKIP returns from the test.
    if (!failure.isEmpty())
        GTEST_SKIP() << "network namespaces cannot be made here: ip " << failure.toStdString();
}

TEST(NetworkManagerKernelChild, InsideTheNamespace)
{
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "runs inside the namespace that NetworkManagerKernel makes";
    NmMock mock;
    ASSERT_TRUE(mock.failure().isEmpty()) << mock.failure().toStdString();
    AddWiredProfile(mock, QStringLiteral("eth0"), QLatin1String(Link), QStringLiteral("Wired"));
    NetworkManagerConfig config;
    config.busAddress = mock.address().toStdString();
    NetworkManagerBackend backend(config);

    const int datagrams = 40;
    const std::size_t size = 1200;
    // 1200 + 42 = 1242 bytes a frame, so 40 frames make 49680.
    const std::uint64_t burst = datagrams * (size + 8 + 20 + 14); // UDP, IPv4 and Ethernet headers
    // Carried before the connection: not its bytes.
    SendUdp(datagrams, size);
    std::uint32_t id = 0;
    ASSERT_EQ(backend.dial("Wired", {}, id), 0);
    LinkCounters c;
    ASSERT_EQ(backend.statistics(id, c), 0);
    // The interface has already sent a full burst, so a smaller count shows that counting began at
    // the dial. It is not compared with 0, which leaves room for a stray frame.
    EXPECT_LT(c.bytesSent, burst);
    EXPECT_EQ(c.bitsPerSecond, 10000000000u); // veth reports 10000 Mbit/s

    SendUdp(datagrams, size);
    LinkCounters after;
    ASSERT_EQ(backend.statistics(id, after), 0);
    EXPECT_GE(after.bytesSent, c.bytesSent + burst);
    // Below 99360, the two bursts together: the first one has not slipped in later either.
    EXPECT_LT(after.bytesSent, 2 * burst);
    EXPECT_GE(after.framesSent, c.framesSent + datagrams);
}

// The line's interface deleted 50 ms after a transfer, before the next poll: it is handed on
// with its final counters, those of the kernel's announcement of the deletion.
TEST(NetworkManagerKernelChild, ALineDeletedBetweenPollsIsHandedOnToItsLastByte)
{
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "runs inside the namespace that NetworkManagerKernel makes";
    ASSERT_EQ(std::system("ip link add ntnz0 type veth peer name ntnz1 && ip link set ntnz0 addrgenmode none"
                          " && ip link set ntnz1 addrgenmode none && ip addr add 10.213.49.1/30 dev ntnz0"
                          " && ip link set ntnz1 up && ip link set ntnz0 up"
                          " && ip neigh replace 10.213.49.2 lladdr 02:00:5e:10:00:08 dev ntnz0"),
              0);
    NmMock mock;
    ASSERT_TRUE(mock.failure().isEmpty()) << mock.failure().toStdString();
    AddWiredProfile(mock, QStringLiteral("eth1"), QStringLiteral("ntnz0"), QStringLiteral("Second"));
    NetworkManagerConfig config;
    config.busAddress = mock.address().toStdString();
    NetworkManagerBackend backend(config);
    std::uint32_t id = 0;
    ASSERT_EQ(backend.dial("Second", {}, id), 0);
    std::vector<BackendConnection> active;
    ASSERT_EQ(backend.connections(active), 0);
    LinkCounters polled;
    // The last poll before the deletion. Nothing is sent between it and the reading of "before",
    // which is what allows the exact comparison at the end.
    ASSERT_EQ(backend.statistics(id, polled), 0);
    const auto sent = [] { return SentBytesOf("ntnz0"); };
    const std::uint64_t before = sent();
    SendDatagrams("10.213.49.2", 800, 1250); // 1 MB
    // The limit counts payload only. With 42 header bytes a frame carries 1292, so 1000000 is
    // passed at frame 774 of 800; the pause that follows lets the rest be counted.
    EXPECT_TRUE(WaitFor([&] { return sent() >= before + 800 * 1250; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Read before the deletion, as the interface's counter is gone afterwards.
    const std::uint64_t carried = sent() - before;
    ASSERT_GE(carried, 800u * 1250u);
    ASSERT_EQ(std::system("ip link del ntnz0"), 0);
    // This pass is the first to meet the missing interface; the ended connection is collected only
    // after it.
    ASSERT_EQ(backend.connections(active), 0);
    EXPECT_TRUE(std::none_of(active.begin(), active.end(), [&](const BackendConnection& c) { return c.id == id; }));
    const std::vector<EndedConnection> ended = backend.takeEndedConnections();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].id, id);
    // Exact, not a lower bound: a final count taken from the last poll would lack all of
    // "carried".
    EXPECT_EQ(ended[0].counters.bytesSent, polled.bytesSent + carried);
    std::cout << "[ deleted ] NetworkManager line: the kernel sent " << carried
              << " bytes after the last poll, handed on "
              << (ended.empty() ? 0 : ended[0].counters.bytesSent - polled.bytesSent) << std::endl;
}

} // namespace
} // namespace nettal::test
