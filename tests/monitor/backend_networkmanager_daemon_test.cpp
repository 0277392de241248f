// The NetworkManager back end against the real daemon (Debian's network-manager), as a user
// meets it: two network namespaces of our own (the program and NetworkManager in one, the
// "internet" in the other) joined by veth lines, the test binary re-run inside the first in a
// private mount namespace, where NmDaemon starts the bus and NetworkManager. The program's own
// path is driven: the entry list, Connect (DialIn), Disconnect (HangUp) and the poll over the
// shim, on the wall clock; every figure is checked against the kernel's counters.

#include "monitor/backends/networkmanager/networkmanager_backend.h"
#include "monitor/poll.h"
#include "monitor/ras_layer.h"
#include "monitor/remote_access_state.h"
#include "monitor_fixture.h"
#include "nm_daemon.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "support/platform/run_program.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettal::test {
namespace {

// Set for the child run: the name of the "internet" namespace.
constexpr char ChildVariable[] = "NETTAL_NM_DAEMON_CHILD";
constexpr int ChildCases = 7;
constexpr int ChildLimitMs = 240000;
constexpr int WaitLimitMs = 20000;
constexpr char Outside[] = "198.51.100.7"; // beyond every default route

// The two namespaces, named after this process; at the end every process still inside them
// (the child run, the daemons it started, one left by a crash) is killed and both are deleted.
class DaemonNamespaces {
public:
    explicit DaemonNamespaces(QString ip)
        : ip_(std::move(ip)), local_(QStringLiteral("nettal-nmd-%1-a").arg(::getpid())),
          internet_(QStringLiteral("nettal-nmd-%1-b").arg(::getpid()))
    {
        for (const QString& name : {local_, internet_}) {
            const ProgramRun made = RunProgram(ip_, {QStringLiteral("netns"), QStringLiteral("add"), name});
            if (!made.ok) {
                failure_ = QStringLiteral("ip netns add ") + name + QStringLiteral(": ") + made.output;
                return;
            }
        }
    }
    ~DaemonNamespaces()
    {
        for (const QString& name : {local_, internet_}) {
            const ProgramRun pids = RunProgram(ip_, {QStringLiteral("netns"), QStringLiteral("pids"), name});
            for (const QString& pid : pids.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (pid.toInt() > 1)
                    ::kill(pid.toInt(), SIGKILL);
            RunProgram(ip_, {QStringLiteral("netns"), QStringLiteral("delete"), name});
        }
    }
    const QString& failure() const { return failure_; }
    const QString& local() const { return local_; }
    const QString& internet() const { return internet_; }

private:
    QString ip_, local_, internet_, failure_;
};

TEST(NetworkManagerDaemon, TheRealDaemonInANetworkNamespace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "network and mount namespaces need root";
    const QString ip = FindProgram(QStringLiteral("ip"));
    const QString unshare = FindProgram(QStringLiteral("unshare"));
    if (ip.isEmpty() || unshare.isEmpty())
        GTEST_SKIP() << "ip (iproute2) or unshare (util-linux) is not installed";
    for (const char* program : {"NetworkManager", "nmcli", "dbus-daemon"})
        if (FindProgram(QLatin1String(program)).isEmpty())
            GTEST_SKIP() << program
                         << " is not installed (the packages network-manager and dbus; scripts/install-deps.sh)";
    DaemonNamespaces spaces(ip);
    if (!spaces.failure().isEmpty())
        GTEST_SKIP() << "network namespaces cannot be made here: " << spaces.failure().toStdString();

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(ChildVariable), spaces.internet());
    child.setProcessEnvironment(env);
    child.start(ip,
                {QStringLiteral("netns"), QStringLiteral("exec"), spaces.local(), unshare, QStringLiteral("--mount"),
                 QStringLiteral("--uts"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=NetworkManagerDaemonChild.*")});
    const bool ended = child.waitForFinished(ChildLimitMs);
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    const std::string output = child.readAll().toStdString();
    ASSERT_TRUE(ended) << "the run inside the namespaces did not end within " << ChildLimitMs << " ms:\n" << output;
    // The figures, for the log of the run.
    for (const QString& line : QString::fromStdString(output).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("[ figures ]")))
            std::cout << line.toStdString() << std::endl;
    if (output.find("[==========] Running") == std::string::npos && output.find("unshare:") != std::string::npos)
        GTEST_SKIP() << "a private mount namespace cannot be made here: " << output;
    if (child.exitCode() == 0
        && output.find("[  SKIPPED ] " + std::to_string(ChildCases) + " tests") != std::string::npos)
        GTEST_SKIP() << "the real daemon cannot run here:\n" << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] " + std::to_string(ChildCases) + " tests."), std::string::npos) << output;
}

// ---- inside the namespaces ----

struct Bytes {
    std::uint64_t sent = 0;
    std::uint64_t rcvd = 0;
};

// What the kernel counted on the link (the line's end in our namespace).
Bytes KernelBytes(int line)
{
    const auto read = [&](const char* file) {
        std::ifstream in("/sys/class/net/l" + std::to_string(line) + "/statistics/" + file);
        std::uint64_t value = 0;
        in >> value;
        return value;
    };
    return {read("tx_bytes"), read("rx_bytes")};
}

Bytes KernelBytes(std::initializer_list<int> lines)
{
    Bytes sum;
    for (const int line : lines) {
        const Bytes b = KernelBytes(line);
        sum.sent += b.sent;
        sum.rcvd += b.rcvd;
    }
    return sum;
}

QString PeerOf(int line) { return QStringLiteral("10.213.6%1.2").arg(line); }

std::uint16_t Checksum(const unsigned char* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// Echo requests of the given size to the address: the far end answers each, so bytes flow both
// ways.
void Ping(const QString& address, int count, std::size_t size = 1000)
{
    const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
    ASSERT_GE(fd, 0) << "no raw socket";
    sockaddr_in to{};
    to.sin_family = AF_INET;
    ASSERT_EQ(::inet_pton(AF_INET, address.toLatin1().constData(), &to.sin_addr), 1);
    std::vector<unsigned char> packet(sizeof(icmphdr) + size, 'n');
    for (int i = 0; i < count; ++i) {
        icmphdr header{};
        header.type = ICMP_ECHO;
        header.un.echo.id = htons(static_cast<std::uint16_t>(::getpid()));
        header.un.echo.sequence = htons(static_cast<std::uint16_t>(i));
        std::memcpy(packet.data(), &header, sizeof header);
        const std::uint16_t sum = Checksum(packet.data(), packet.size());
        packet[2] = static_cast<unsigned char>(sum >> 8);
        packet[3] = static_cast<unsigned char>(sum & 0xFF);
        ::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    ::close(fd);
}

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// True once condition holds, false when it still does not after limitMs.
template <class Condition>
bool Eventually(Condition condition, int limitMs = WaitLimitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

class NetworkManagerDaemonChild : public StoreFixture {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(ChildVariable))
            GTEST_SKIP() << "runs inside the namespaces that NetworkManagerDaemon makes";
        // Never on the machine itself: the mounts would hide its own NetworkManager and bus.
        if (OwnNamespace("mnt") == NamespaceOfInit("mnt") || OwnNamespace("net") == NamespaceOfInit("net"))
            GTEST_SKIP() << "not inside a mount and network namespace of its own";
        internet_ = qEnvironmentVariable(ChildVariable);
        ip_ = FindProgram(QStringLiteral("ip"));
        StoreFixture::SetUp();
        platform().clock = &wall_; // online time as it passes
        ready_ = true;
        SetMonitorUi(&ui);
        remoteAccess().RasConnections.assign(2, ras::RASCONNA{});
        // Two lines out and one for a LAN; the daemon is started after them, so it finds them
        // at its start.
        for (const int line : {1, 2, 3})
            ASSERT_NO_FATAL_FAILURE(addLine(line));
        daemon_ = std::make_unique<NmDaemon>();
        if (daemon_->failure().startsWith(QLatin1String("mount ")))
            GTEST_SKIP() << "the private folders cannot be mounted here: " << daemon_->failure().toStdString();
        ASSERT_TRUE(daemon_->failure().isEmpty()) << daemon_->failure().toStdString();
        ASSERT_NO_FATAL_FAILURE(addProfile(QStringLiteral("Line 1"), 1, true, 100));
        ASSERT_NO_FATAL_FAILURE(addProfile(QStringLiteral("Line 2"), 2, true, 600));
        ASSERT_NO_FATAL_FAILURE(waitForDevices({QStringLiteral("l1"), QStringLiteral("l2"), QStringLiteral("l3")}));
        startMonitoring();
    }
    void TearDown() override
    {
        if (!ready_)
            return;
        SetRemoteAccessBackend(nullptr);
        SetMonitorUi(nullptr);
        ResetPollState();
        daemon_.reset();
        for (const int line : lines_)
            RunProgram(ip_, {QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("l%1").arg(line)});
        StoreFixture::TearDown();
    }

    static QString OwnNamespace(const char* kind)
    {
        return QFile::symLinkTarget(QStringLiteral("/proc/self/ns/") + QLatin1String(kind));
    }
    static QString NamespaceOfInit(const char* kind)
    {
        return QFile::symLinkTarget(QStringLiteral("/proc/1/ns/") + QLatin1String(kind));
    }

    // Line n: veth ln here, pn in the "internet" at 10.213.6n.2/24.
    void addLine(int n)
    {
        const QString peer = QStringLiteral("p%1").arg(n);
        ip({QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("l%1").arg(n), QStringLiteral("type"),
            QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), peer, QStringLiteral("netns"),
            internet_});
        lines_.push_back(n);
        // No IPv6 link-local addresses: no router or neighbour chatter of their own.
        for (const QString& netns : {QString(), internet_})
            ip((netns.isEmpty() ? QStringList() : QStringList{QStringLiteral("-n"), netns})
               + QStringList{QStringLiteral("link"), QStringLiteral("set"),
                             netns.isEmpty() ? QStringLiteral("l%1").arg(n) : peer, QStringLiteral("addrgenmode"),
                             QStringLiteral("none")});
        ip({QStringLiteral("-n"), internet_, QStringLiteral("addr"), QStringLiteral("add"),
            PeerOf(n) + QStringLiteral("/24"), QStringLiteral("dev"), peer});
        ip({QStringLiteral("-n"), internet_, QStringLiteral("link"), QStringLiteral("set"), peer,
            QStringLiteral("up")});
    }
    void ip(const QStringList& arguments)
    {
        const ProgramRun run = RunProgram(ip_, arguments);
        ASSERT_TRUE(run.ok) << "ip " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                            << run.output.toStdString();
    }
    // A profile of line n: a fixed address, with a gateway (a line out) or without (a LAN).
    void addProfile(const QString& name, int n, bool gateway, int metric)
    {
        QStringList arguments = {QStringLiteral("connection"),
                                 QStringLiteral("add"),
                                 QStringLiteral("type"),
                                 QStringLiteral("ethernet"),
                                 QStringLiteral("ifname"),
                                 QStringLiteral("l%1").arg(n),
                                 QStringLiteral("con-name"),
                                 name,
                                 QStringLiteral("ipv4.method"),
                                 QStringLiteral("manual"),
                                 QStringLiteral("ipv4.addresses"),
                                 QStringLiteral("10.213.6%1.1/24").arg(n),
                                 QStringLiteral("ipv4.route-metric"),
                                 QString::number(metric),
                                 QStringLiteral("ipv6.method"),
                                 QStringLiteral("disabled"),
                                 QStringLiteral("connection.autoconnect"),
                                 QStringLiteral("no")};
        if (gateway)
            arguments << QStringLiteral("ipv4.gateway") << PeerOf(n);
        nmcli(arguments);
    }
    void nmcli(const QStringList& arguments)
    {
        QString output;
        ASSERT_TRUE(daemon_->nmcli(arguments, &output))
            << "nmcli " << arguments.join(QLatin1Char(' ')).toStdString() << ": " << output.toStdString() << "\n"
            << daemon_->logTail().toStdString();
    }
    // NetworkManager manages the devices (they are offered for their profiles).
    void waitForDevices(const QStringList& devices)
    {
        QString listed;
        const bool managed = Eventually([&] {
            daemon_->nmcli(
                {QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("DEVICE,STATE"), QStringLiteral("device")},
                &listed);
            for (const QString& d : devices)
                if (!listed.contains(d + QStringLiteral(":disconnected"))
                    && !listed.contains(d + QStringLiteral(":connected")))
                    return false;
            return true;
        });
        ASSERT_TRUE(managed) << "NetworkManager did not take the devices within " << WaitLimitMs << " ms:\n"
                             << listed.toStdString() << "\n"
                             << daemon_->logTail().toStdString();
    }
    bool profileActive(const QString& name) const { return daemon_->activeProfiles().contains(name); }

    // Monitoring on, with the back end a user gets: NetworkManager on the system bus.
    void startMonitoring()
    {
        NetworkManagerConfig config;
        config.busAddress = NmDaemon::busAddress().toStdString();
        config.dialTimeLimitMs = WaitLimitMs;
        SetRemoteAccessBackend(std::make_unique<NetworkManagerBackend>(config));
        ResetPollState();
        store().MonitorState.MonitoringActive = true;
    }
    void poll() { timUpdateStats_Timer(); }
    // After Disconnect: the back end learns the end from NetworkManager's signals, which may come
    // after nmcli has seen it.
    void expectOfflineSoon()
    {
        EXPECT_TRUE(Eventually([&] {
            poll();
            return !store().MonitorState.ConnectionActive;
        })) << "still online after Disconnect";
    }
    // Polls every 250 ms for the given time, sending to each of the addresses meanwhile.
    void pollWhileSending(int ms, const QStringList& addresses)
    {
        for (int elapsed = 0; elapsed < ms; elapsed += 250) {
            for (const QString& a : addresses)
                Ping(a, 50);
            QThread::msleep(250);
            poll();
        }
    }
    // The entries of the connections the last poll listed; the one the window shows last.
    static QStringList listedConnections()
    {
        QStringList names;
        std::int32_t size = 0, count = 0;
        EXPECT_EQ(InitRas(size, count), 0);
        for (std::int32_t i = 0; i < count; ++i)
            names << QString::fromLocal8Bit(remoteAccess().RasConnections.at(static_cast<std::size_t>(i)).szEntryName);
        return names;
    }
    QString shown() const
    {
        return ui.shown < 0
            ? QString()
            : QString::fromLocal8Bit(remoteAccess().RasConnections.at(static_cast<std::size_t>(ui.shown)).szEntryName);
    }
    static Bytes counted()
    {
        const MonitorStateRecord& m = store().MonitorState;
        return {static_cast<std::uint64_t>(m.RecordedSent().truncated()),
                static_cast<std::uint64_t>(m.RecordedRcvd().truncated())};
    }
    static std::int64_t onlineMs() { return store().MonitorState.RecordedDuration().truncated(); }
    // Counted against the kernel: at least what it had counted before the last poll, at most
    // what it had after it (a frame may cross while the poll reads).
    static void expectCountedLikeTheKernel(const Bytes& start, const Bytes& beforePoll, const Bytes& afterPoll,
                                           const char* what)
    {
        const Bytes c = counted();
        EXPECT_GE(c.sent, beforePoll.sent - start.sent) << what;
        EXPECT_LE(c.sent, afterPoll.sent - start.sent) << what;
        EXPECT_GE(c.rcvd, beforePoll.rcvd - start.rcvd) << what;
        EXPECT_LE(c.rcvd, afterPoll.rcvd - start.rcvd) << what;
        std::cout << "[ figures ] " << what << ": Nettal " << c.sent << " sent, " << c.rcvd << " received; the kernel "
                  << beforePoll.sent - start.sent << " sent, " << beforePoll.rcvd - start.rcvd << " received"
                  << std::endl;
    }

    RecordingMonitorUi ui;
    std::unique_ptr<NmDaemon> daemon_;

    QString internet_;

private:
    SystemClock wall_;
    QString ip_;
    std::vector<int> lines_;
    bool ready_ = false;
};

// The entries are NetworkManager's profiles without its loopback one; Connect activates the
// profile, Disconnect ends it, and the window follows.
TEST_F(NetworkManagerDaemonChild, ListsConnectsAndDisconnects)
{
    QStringList entries;
    ASSERT_EQ(RasGetAllEntries(entries), 2);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Line 1"), QStringLiteral("Line 2")})); // not NetworkManager's "lo"
    poll();
    EXPECT_FALSE(store().MonitorState.ConnectionActive);

    DialIn(QStringLiteral("Line 1"));
    EXPECT_TRUE(profileActive(QStringLiteral("Line 1")));
    poll();
    EXPECT_TRUE(store().MonitorState.ConnectionActive);
    EXPECT_EQ(shown(), QStringLiteral("Line 1"));

    HangUp();
    EXPECT_TRUE(Eventually([&] { return !profileActive(QStringLiteral("Line 1")); }))
        << "Disconnect left the profile active";
    expectOfflineSoon();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
}

// Two lines out at once: every byte the kernel counted on either, once; online time once, as
// the wall clock passes.
TEST_F(NetworkManagerDaemonChild, TwoLinesCountEveryByteOnceAndOnlineTimeAsTheClock)
{
    const Bytes start = KernelBytes({1, 2});
    const std::int64_t dialStart = NowMs();
    DialIn(QStringLiteral("Line 1"));
    const std::int64_t dialEnd = NowMs();
    DialIn(QStringLiteral("Line 2"));
    ASSERT_TRUE(profileActive(QStringLiteral("Line 1")) && profileActive(QStringLiteral("Line 2")));
    poll();
    EXPECT_EQ(listedConnections(), (QStringList{QStringLiteral("Line 2"), QStringLiteral("Line 1")}));
    EXPECT_EQ(shown(), QStringLiteral("Line 1")); // the preferred route out

    pollWhileSending(5000, {PeerOf(1), PeerOf(2), QLatin1String(Outside)});
    QThread::msleep(250);
    const Bytes before = KernelBytes({1, 2});
    const std::int64_t pollStart = NowMs();
    poll();
    const std::int64_t pollEnd = NowMs();
    const Bytes after = KernelBytes({1, 2});
    EXPECT_GT(before.sent - start.sent, 2 * 15 * 50 * 1000u) << "the traffic did not cross the lines";
    expectCountedLikeTheKernel(start, before, after, "two lines");
    EXPECT_GE(onlineMs(), pollStart - dialEnd);
    EXPECT_LE(onlineMs(), pollEnd - dialStart);
    std::cout << "[ figures ] two lines: online " << onlineMs() << " ms in " << pollEnd - dialStart
              << " ms of wall clock from Connect to the last poll" << std::endl;
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
}

// A bridge with an address but no gateway beside the line out: never online, its traffic never
// counted, never the active connection; with the line gone nothing is online and Disconnect
// has nothing to end.
TEST_F(NetworkManagerDaemonChild, ALanOnlyBridgeIsNeitherOnlineNorCounted)
{
    nmcli({QStringLiteral("connection"), QStringLiteral("add"), QStringLiteral("type"), QStringLiteral("bridge"),
           QStringLiteral("ifname"), QStringLiteral("br3"), QStringLiteral("con-name"), QStringLiteral("Lan"),
           QStringLiteral("bridge.stp"), QStringLiteral("no"), QStringLiteral("ipv4.method"), QStringLiteral("manual"),
           QStringLiteral("ipv4.addresses"), QStringLiteral("10.213.63.1/24"), QStringLiteral("ipv6.method"),
           QStringLiteral("disabled"), QStringLiteral("connection.autoconnect"), QStringLiteral("no")});
    nmcli({QStringLiteral("connection"), QStringLiteral("add"), QStringLiteral("type"), QStringLiteral("ethernet"),
           QStringLiteral("ifname"), QStringLiteral("l3"), QStringLiteral("con-name"), QStringLiteral("Lan port"),
           QStringLiteral("master"), QStringLiteral("br3"), QStringLiteral("slave-type"), QStringLiteral("bridge"),
           QStringLiteral("connection.autoconnect"), QStringLiteral("no")});

    const Bytes start = KernelBytes(1);
    DialIn(QStringLiteral("Line 1"));
    nmcli({QStringLiteral("connection"), QStringLiteral("up"), QStringLiteral("Lan")});
    nmcli({QStringLiteral("connection"), QStringLiteral("up"), QStringLiteral("Lan port")});
    ASSERT_TRUE(Eventually([&] { return profileActive(QStringLiteral("Lan port")); }));
    poll();
    EXPECT_EQ(listedConnections(), QStringList{QStringLiteral("Line 1")});
    EXPECT_EQ(shown(), QStringLiteral("Line 1"));
    pollWhileSending(2000, {PeerOf(1), PeerOf(3)});
    QThread::msleep(250);
    const Bytes before = KernelBytes(1);
    poll();
    expectCountedLikeTheKernel(start, before, KernelBytes(1), "a line beside a LAN");
    EXPECT_GT(KernelBytes(3).sent, 5 * 50 * 1000u) << "the traffic did not cross the bridge";

    // The line ends: only the LAN is up, and nothing is online.
    HangUp();
    EXPECT_TRUE(Eventually([&] { return !profileActive(QStringLiteral("Line 1")); }));
    EXPECT_TRUE(profileActive(QStringLiteral("Lan"))) << "Disconnect ended the LAN";
    expectOfflineSoon();
    const Bytes countedThen = counted();
    const std::int64_t onlineThen = onlineMs();
    pollWhileSending(2000, {PeerOf(3)});
    EXPECT_FALSE(store().MonitorState.ConnectionActive);
    EXPECT_TRUE(listedConnections().isEmpty());
    EXPECT_EQ(counted().sent, countedThen.sent);
    EXPECT_EQ(counted().rcvd, countedThen.rcvd);
    EXPECT_EQ(onlineMs(), onlineThen);
    HangUp();
    EXPECT_TRUE(profileActive(QStringLiteral("Lan"))) << "Disconnect ended the LAN";
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
}

// A line unplugged (the far end goes down, then the link is deleted) ends its connection; what
// it carried stays counted, the other line goes on.
TEST_F(NetworkManagerDaemonChild, AnUnpluggedLineEndsAndKeepsWhatItCarried)
{
    const Bytes start = KernelBytes({1, 2});
    DialIn(QStringLiteral("Line 1"));
    DialIn(QStringLiteral("Line 2"));
    pollWhileSending(2000, {PeerOf(1), PeerOf(2)});
    QThread::msleep(250);
    const Bytes line2 = KernelBytes(2);

    ip({QStringLiteral("-n"), internet_, QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("p2"),
        QStringLiteral("down")});
    QStringList listed;
    EXPECT_TRUE(Eventually([&] {
        poll();
        listed = listedConnections();
        return listed == QStringList{QStringLiteral("Line 1")};
    })) << "still listed: "
        << listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(profileActive(QStringLiteral("Line 2")));
    ip({QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("l2")});
    pollWhileSending(1000, {PeerOf(1)});
    QThread::msleep(250);
    const Bytes before = KernelBytes(1);
    poll();
    const Bytes after = KernelBytes(1);
    const auto plusLine2 = [&](Bytes b) {
        b.sent += line2.sent;
        b.rcvd += line2.rcvd;
        return b;
    };
    expectCountedLikeTheKernel(start, plusLine2(before), plusLine2(after), "an unplugged line beside another");
    EXPECT_TRUE(store().MonitorState.ConnectionActive);
    EXPECT_EQ(shown(), QStringLiteral("Line 1"));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
}

// A line whose link is deleted right after a transfer, between two polls: counted to its last
// byte, from the final counters the kernel announces with the deletion.
TEST_F(NetworkManagerDaemonChild, ALineDeletedRightAfterATransfer)
{
    const Bytes start = KernelBytes({1, 2});
    DialIn(QStringLiteral("Line 1"));
    DialIn(QStringLiteral("Line 2"));
    pollWhileSending(1000, {PeerOf(1), PeerOf(2)});
    QThread::msleep(250);
    const Bytes polled = KernelBytes({1, 2});
    poll();
    Ping(PeerOf(2), 200);
    QThread::msleep(100);
    const Bytes carried = KernelBytes({1, 2});
    ip({QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("l2")});
    poll();
    EXPECT_EQ(listedConnections(), QStringList{QStringLiteral("Line 1")});
    const Bytes c = counted();
    // Every byte, from the final counters of its deletion; at most a frame or two (ARP) more
    // may have crossed after the kernel was read here.
    EXPECT_GE(c.sent, carried.sent - start.sent);
    EXPECT_LE(c.sent, carried.sent - start.sent + 200);
    std::cout << "[ figures ] a line deleted 100 ms after a transfer: Nettal " << c.sent - (polled.sent - start.sent)
              << " of the " << carried.sent - polled.sent << " bytes sent since the last poll" << std::endl;
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
}

// The system bus stopped (every call waits) and then killed: the polls go on without waiting
// for it, and the line is counted to its last byte from the kernel's counters.
TEST_F(NetworkManagerDaemonChild, AStoppedOrKilledBusLosesNoByte)
{
    const Bytes start = KernelBytes({1, 2});
    DialIn(QStringLiteral("Line 1"));
    pollWhileSending(1000, {PeerOf(1)});
    daemon_->signalBus(SIGSTOP);
    std::int64_t longest = 0;
    for (int i = 0; i < 8; ++i) {
        Ping(PeerOf(1), 50);
        QThread::msleep(250);
        const std::int64_t before = NowMs();
        poll();
        longest = std::max(longest, NowMs() - before);
    }
    EXPECT_TRUE(store().MonitorState.ConnectionActive);
    std::cout << "[ figures ] the bus stopped: the longest poll took " << longest << " ms" << std::endl;
    daemon_->signalBus(SIGCONT);
    pollWhileSending(500, {PeerOf(1)});
    daemon_->signalBus(SIGKILL);
    pollWhileSending(2000, {PeerOf(1)});
    EXPECT_EQ(listedConnections(), QStringList{QStringLiteral("Line 1")});
    QThread::msleep(250);
    const Bytes before = KernelBytes({1, 2});
    poll();
    expectCountedLikeTheKernel(start, before, KernelBytes({1, 2}), "the bus stopped, then killed");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
}

// NetworkManager killed (SIGKILL) and started again: counting goes on while it is gone, the
// connections it takes over keep their identity, and no byte counts twice.
TEST_F(NetworkManagerDaemonChild, ADaemonKilledAndRestartedLosesNoByteAndCountsNoneTwice)
{
    const Bytes start = KernelBytes({1, 2});
    const std::int64_t dialStart = NowMs();
    DialIn(QStringLiteral("Line 1"));
    const std::int64_t dialEnd = NowMs();
    DialIn(QStringLiteral("Line 2"));
    const QStringList addresses = {PeerOf(1), PeerOf(2), QLatin1String(Outside)};
    pollWhileSending(1000, addresses);
    std::vector<BackendConnection> before;
    ASSERT_EQ(GetRemoteAccessBackend()->connections(before), 0);
    ASSERT_EQ(before.size(), 2u);

    daemon_->kill();
    pollWhileSending(2000, addresses);
    EXPECT_EQ(listedConnections(), (QStringList{QStringLiteral("Line 2"), QStringLiteral("Line 1")}))
        << "the lines were dropped while NetworkManager was gone";
    ASSERT_TRUE(daemon_->start()) << daemon_->failure().toStdString();
    EXPECT_TRUE(Eventually([&] {
        return profileActive(QStringLiteral("Line 1")) && profileActive(QStringLiteral("Line 2"));
    })) << "the new NetworkManager did not take the lines over:\n"
        << daemon_->logTail().toStdString();
    // Beyond the time a new NetworkManager is given to take the connections over.
    pollWhileSending(11000, addresses);
    std::vector<BackendConnection> now;
    ASSERT_EQ(GetRemoteAccessBackend()->connections(now), 0);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].id, before[0].id) << "a connection taken over became a new one";
    EXPECT_EQ(now[1].id, before[1].id) << "a connection taken over became a new one";

    QThread::msleep(250);
    const Bytes beforePoll = KernelBytes({1, 2});
    const std::int64_t pollStart = NowMs();
    poll();
    const std::int64_t pollEnd = NowMs();
    expectCountedLikeTheKernel(start, beforePoll, KernelBytes({1, 2}), "NetworkManager killed and restarted");
    EXPECT_GE(onlineMs(), pollStart - dialEnd);
    EXPECT_LE(onlineMs(), pollEnd - dialStart);
    std::cout << "[ figures ] NetworkManager killed and restarted: online " << onlineMs() << " ms in "
              << pollEnd - dialStart << " ms of wall clock" << std::endl;
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
}

} // namespace
} // namespace nettal::test
