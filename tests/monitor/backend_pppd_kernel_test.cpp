// A real PPP link: pppd in one network namespace of our own dials pppd in another over a pty
// pair, and the back end, run inside the first (the test binary re-run there), dials, counts
// and hangs up. Needs a kernel with PPP (/dev/ppp); skipped with the reason where it has none.

#include "monitor/backends/pppd/pppd_backend.h"
#include "support/monitor/backend_probes.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettal::test {
namespace {

constexpr char ChildVariable[] = "NETTAL_PPP_CHILD_PEER";
constexpr char Pppd[] = "/usr/sbin/pppd";
constexpr char FarAddress[] = "10.213.50.2";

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
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    ASSERT_EQ(::inet_pton(AF_INET, FarAddress, &to.sin_addr), 1);
    const std::string payload(1000, 'p');
    for (int i = 0; i < 20; ++i)
        ::sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
    EXPECT_TRUE(WaitFor([&] { return StatisticsOf(backend, id).bytesSent >= before.bytesSent + 20 * 1000; }));

    ASSERT_EQ(backend.hangUp(id), 0);
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<BackendConnection> active = ConnectionsOf(backend);
        return std::none_of(active.begin(), active.end(), [&](const BackendConnection& c) { return c.id == id; });
    }));
}

} // namespace
} // namespace nettal::test
