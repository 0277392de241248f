// A real PPP link: pppd in one network namespace of our own dials pppd in another over a pty
// pair, and the back end, run inside the first (the test binary re-run there), dials, counts
// and hangs up. Needs a kernel with PPP (/dev/ppp); skipped with the reason where it has none.
// Where the kernel has none, a veth named as a PPP unit stands in for the link of a stand-in
// pppd, so the kernel's announcement of its deletion is real.

#include "monitor/backends/pppd/pppd_backend.h"
#include "support/monitor/backend_probes.h"
#include "support/monitor/pppd_stand_in.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettal::test {
namespace {

// Two tests in one binary share the work. The outer one makes two network namespaces and a peer
// file, then starts the same binary again inside the first namespace with the peer's name in an
// environment variable. The inner one dials that peer, sends datagrams to the far address,
// compares the counters and hangs up. Without the variable the inner test skips itself, so an
// ordinary run does not dial from it.
constexpr char ChildVariable[] = "NETTAL_PPP_CHILD_PEER";
constexpr char Pppd[] = "/usr/sbin/pppd";
constexpr char FarAddress[] = "10.213.50.2";

// True needs a normal exit with code 0 within 30 seconds. A program that cannot be started,
// crashes or runs too long gives false, with no difference between them.
bool RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

TEST(PppdKernel, ARealLinkBetweenTwoNamespaces)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making network namespaces and PPP links needs root";
    if (::access("/dev/ppp", F_OK) != 0)
        GTEST_SKIP() << "the kernel has no PPP (/dev/ppp is missing): no real PPP link can be made here";
    if (::access(Pppd, X_OK) != 0)
        GTEST_SKIP() << "pppd is not installed (Debian package ppp)";
    const QString ip = QStandardPaths::findExecutable(
        QStringLiteral("ip"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
    if (ip.isEmpty())
        GTEST_SKIP() << "the ip program (iproute2) is not installed";

    const QString near = QStringLiteral("nettal-ppp-%1-a").arg(::getpid());
    const QString far = QStringLiteral("nettal-ppp-%1-b").arg(::getpid());
    const QString peer = QStringLiteral("nettal-ppp-test-%1").arg(::getpid());
    const QString peerFile = QStringLiteral("/etc/ppp/peers/") + peer;
    // Set up before the namespaces are made, so a failed ASSERT, which returns early, still
    // removes what exists by then. Results are ignored because a namespace may not have been
    // created. The child process is declared later and is therefore destroyed first.
    struct Cleanup {
        QString ip, near, far, peerFile;
        ~Cleanup()
        {
            QFile::remove(peerFile);
            RunTool(ip, {QStringLiteral("netns"), QStringLiteral("delete"), near});
            RunTool(ip, {QStringLiteral("netns"), QStringLiteral("delete"), far});
        }
    } cleanup{ip, near, far, peerFile};
    ASSERT_TRUE(RunTool(ip, {QStringLiteral("netns"), QStringLiteral("add"), near}));
    ASSERT_TRUE(RunTool(ip, {QStringLiteral("netns"), QStringLiteral("add"), far}));
    {
        // The far side answers on the pty pppd makes; its own unit keeps its pid file apart.
        QFile f(peerFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("noauth\nlocal\n10.213.50.1:%1\n"
                               "pty \"%2 netns exec %3 %4 notty noauth local unit 57 %1:10.213.50.1\"\n")
                    .arg(QLatin1String(FarAddress), ip, far, QLatin1String(Pppd))
                    .toLocal8Bit());
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(ChildVariable), peer);
    child.setProcessEnvironment(env);
    child.start(ip,
                {QStringLiteral("netns"), QStringLiteral("exec"), near, QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=PppdKernelChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the run inside the namespace did not end";
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output;
    // Exit code 0 is not enough: a run whose test was skipped, or whose filter matched nothing,
    // also ends with 0. The text proves that one test really passed.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

TEST(PppdKernelChild, DialCountAndHangUp)
{
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "runs inside the namespace that PppdKernel makes";
    const std::string peer = qEnvironmentVariable(ChildVariable).toStdString();
    PppdBackend backend(PppdPaths{}, 60000);
    std::uint32_t id = 0;
    ASSERT_EQ(backend.dial(peer, {}, id), 0) << backend.dialFailureText();
    std::string interfaceName;
    for (const BackendConnection& c : ConnectionsOf(backend))
        if (c.id == id)
            interfaceName = c.deviceName;
    ASSERT_FALSE(interfaceName.empty()) << "the link is not listed under its peer";

    const LinkCounters before = StatisticsOf(backend, id);
    SendDatagrams(FarAddress, 20, 1000);
    EXPECT_TRUE(WaitFor([&] { return StatisticsOf(backend, id).bytesSent >= before.bytesSent + 20 * 1000; }));

    ASSERT_EQ(backend.hangUp(id), 0);
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<BackendConnection> active = ConnectionsOf(backend);
        return std::none_of(active.begin(), active.end(), [&](const BackendConnection& c) { return c.id == id; });
    }));
}

// Runs in a child of its own: a network namespace with its own sysfs, where a veth named ppp7
// stands in for the PPP unit of a stand-in pppd.
void ALinkKilledAfterATransfer()
{
    const auto shell = [](const std::string& command) {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    };
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    ASSERT_EQ(::umount2("/sys", MNT_DETACH), 0);
    ASSERT_EQ(::mount("sysfs", "/sys", "sysfs", 0, nullptr), 0);
    ASSERT_TRUE(shell("ip link add ppp7 type veth peer name ntp1 && ip link set ppp7 addrgenmode none"
                      " && ip link set ntp1 addrgenmode none && ip addr add 10.214.7.1/30 dev ppp7"
                      " && ip link set ntp1 up && ip link set ppp7 up"
                      " && ip neigh replace 10.214.7.2 lladdr 02:00:5e:10:00:07 dev ppp7"
                      " && ip route add default dev ppp7"));
    PppdStandIn standIn;
    ASSERT_TRUE(standIn.ready());
    standIn.plan("up ppp7");
    ASSERT_TRUE(shell("cd '" + standIn.dir.path().toStdString() + "' && ./pppd call isp"));
    PppdPaths paths = standIn.paths();
    paths.sysClassNet = "/sys/class/net";
    paths.procNet = "/proc/net";
    PppdBackend backend(paths);
    const std::vector<BackendConnection> active = ConnectionsOf(backend);
    ASSERT_EQ(active.size(), 1u);
    const std::uint32_t id = active[0].id;
    const std::uint64_t polled = StatisticsOf(backend, id).bytesSent;

    SendDatagrams("10.214.7.2", 800, 1250); // 1 MB
    const auto sent = [] { return SentBytesOf("ppp7"); };
    ASSERT_TRUE(WaitFor([&] { return sent() >= polled + 800 * 1250; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint64_t final = sent();
    int pid = 0;
    std::ifstream(standIn.path("run/ppp7.pid").toStdString()) >> pid;
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(shell("ip link del ppp7"));
    EXPECT_TRUE(WaitFor([&] { return ConnectionsOf(backend).empty(); }));
    const std::vector<EndedConnection> ended = backend.takeEndedConnections();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].id, id);
    EXPECT_EQ(ended[0].counters.bytesSent, final);
    std::cout << "[ killed ] the kernel sent " << final - polled << " bytes after the last poll, handed on "
              << (ended.empty() ? 0 : ended[0].counters.bytesSent - polled) << std::endl;
}

// pppd killed right after a transfer, its unit deleted before the next poll: the kernel's
// announcement of the deletion gives the last bytes.
TEST(PppdKernel, ALinkKilledBetweenPollsIsHandedOnWithItsFinalCounters)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a network namespace with its own sysfs needs root";
    if (std::system("ip -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the ip program (iproute2) is not installed";
    std::cout.flush();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0)
            ::_exit(77);
        ALinkKilledAfterATransfer();
        std::cout.flush();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "network namespaces cannot be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the failures above";
}

} // namespace
} // namespace nettal::test
