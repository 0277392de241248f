// The pppd back end with a stand-in pppd (a shell script that does what its plan file says)
// for every exit status, a fake sysfs for the link's interface, and the real Debian pppd.

#include "monitor/backends/pppd/peer_names.h"
#include "support/backend_probes.h"
#include "monitor/backends/pppd/pppd_backend.h"
#include "monitor/ras/ras_error_codes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace nettal::test {
namespace {

// Records its arguments, then follows the first line of "plan" beside it:
//   exit N [text]  writes text and ends with status N
//   up IFNAME      detaches a daemon (itself again, so its name stays pppd) that keeps
//                  run/ppp-LINK.pid naming IFNAME until SIGTERM, then exits 0
//   hang           never ends by itself
const char StandIn[] = R"(#!/bin/sh
here=$(dirname "$0")
if [ "$1" = "--daemon" ]; then
    trap 'rm -f "$2"; exit 5' TERM
    while :; do sleep 0.05; done
fi
printf '%s\n' "$@" > "$here/args"
read -r what value text < "$here/plan"
case "$what" in
exit) [ -n "$text" ] && echo "$text"; exit "$value" ;;
up)
    pidfile="$here/run/ppp-$4.pid"
    "$0" --daemon "$pidfile" &
    printf '%s\n%s\n' "$!" "$value" > "$pidfile"
    echo "Connect: $value <--> /dev/ttyS0"
    exit 0 ;;
hang) exec sleep 30 ;;
esac
)";

class PppdBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"peers", "run", "sys/class/net"})
            QDir().mkpath(path(sub));
        write("pppd", StandIn);
        QFile::setPermissions(path("pppd"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write("peers/isp", "/dev/ttyS0\n");
        write("peers/backup.line", "/dev/ttyS1\n");
    }

    void TearDown() override
    {
        // A stand-in daemon left by a failed test is ended (only ours: named pppd).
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

    QString path(const char* sub) const { return dir.path() + QLatin1Char('/') + QLatin1String(sub); }
    void write(const char* sub, const QByteArray& data) const
    {
        QFile f(path(sub));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << sub;
        f.write(data);
    }
    void plan(const QByteArray& line) const { write("plan", line + "\n"); }

    PppdPaths paths() const
    {
        PppdPaths p;
        p.program = path("pppd").toStdString();
        p.peersFolder = path("peers").toStdString();
        p.pidFolder = path("run").toStdString();
        p.sysClassNet = path("sys/class/net").toStdString();
        return p;
    }

    // A ppp interface as the kernel shows it: up, counters at the given values.
    void addPppInterface(const char* name, int ifindex, std::uint64_t rx, std::uint64_t tx) const
    {
        const QByteArray base = QByteArray("sys/class/net/") + name + '/';
        const auto at = [&](const char* attribute) { return QByteArray(base + attribute); };
        QDir().mkpath(path(at("statistics").constData()));
        write(at("ifindex").constData(), QByteArray::number(ifindex) + '\n');
        write(at("flags").constData(), "0x10d1\n");
        write(at("statistics/rx_bytes").constData(), QByteArray::number(rx) + '\n');
        write(at("statistics/tx_bytes").constData(), QByteArray::number(tx) + '\n');
    }

    static std::vector<BackendConnection> connectionsOf(RemoteAccessBackend& b)
    {
        std::vector<BackendConnection> active;
        EXPECT_EQ(b.connections(active), 0);
        return active;
    }

    QTemporaryDir dir;
};

TEST(PppdPeerNames, OnlyPlainFileNamesOfTheFolder)
{
    for (const char* good : {"provider", "isp.backup", "dsl_1", "T-Online", "a.b-c_d9"})
        EXPECT_TRUE(pppd::IsUsablePeerName(good)) << good;
    for (const char* bad : {"", "../x", "x/y", "/etc/passwd", "-x", "--option", ".", "..", ".hidden", "a b", "x;y",
                            "x\ny", "x\ty", "$(reboot)", "a`b`", "x|y", "x*", "tab\x7f"})
        EXPECT_FALSE(pppd::IsUsablePeerName(bad)) << bad;
    EXPECT_FALSE(pppd::IsUsablePeerName(std::string(256, 'a')));
}

TEST_F(PppdBackendTest, EntriesAreTheUsablePeers)
{
    write("peers/-x", "");
    write("peers/a b", "");
    write("peers/x;y", "");
    write("peers/.hidden", "");
    write("x", ""); // what ../x would reach
    QDir().mkpath(path("peers/folder"));
    ASSERT_EQ(::symlink("isp", path("peers/linked").toLocal8Bit().constData()), 0);

    PppdBackend backend(paths());
    std::vector<std::string> names;
    ASSERT_EQ(backend.entries(names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"backup.line", "isp", "linked"}));

    std::string reason;
    EXPECT_TRUE(PppdBackend::CanStart(paths(), reason));
    PppdPaths empty = paths();
    empty.peersFolder = path("run").toStdString();
    EXPECT_FALSE(PppdBackend::CanStart(empty, reason));
    EXPECT_NE(reason.find("no usable peer"), std::string::npos) << reason;
    empty.peersFolder = path("missing").toStdString();
    EXPECT_FALSE(PppdBackend::CanStart(empty, reason));
    EXPECT_NE(reason.find("cannot be read"), std::string::npos) << reason;
}

// Debian installs a sample "provider" peer with a placeholder number: listed, but on its own it
// does not make pppd the back end, so a machine with ppp installed but never set up counts its
// real line. Once any peer is set up, pppd can start.
TEST_F(PppdBackendTest, TheDistributionsSamplePeerAloneDoesNotMakePppdStart)
{
    QDir().mkpath(path("samples"));
    write("samples/provider",
          "# a comment may say ********\nuser \"myusername@realm\"\n"
          "connect \"/usr/sbin/chat -v -f /etc/chatscripts/pap -T ********\"\n/dev/modem\n");
    PppdPaths sample = paths();
    sample.peersFolder = path("samples").toStdString();
    std::string reason;
    EXPECT_FALSE(PppdBackend::CanStart(sample, reason));
    EXPECT_NE(reason.find("unconfigured sample"), std::string::npos) << reason;
    std::vector<std::string> names;
    ASSERT_EQ(PppdBackend(sample).entries(names), 0);
    EXPECT_EQ(names, std::vector<std::string>{"provider"});

    write("samples/isp", "connect \"/usr/sbin/chat -v -f /etc/chatscripts/isp -T 0123456\"\n");
    EXPECT_TRUE(PppdBackend::CanStart(sample, reason)) << reason;
}

TEST_F(PppdBackendTest, PeerNamesThatTryToEscapeAreNeverDialled)
{
    write("x", "");
    write("peers/-x", "");
    write("peers/a b", "");
    write("peers/x;y", "");
    plan("exit 0");
    PppdBackend backend(paths());
    for (const char* name : {"../x", "-x", "a b", "x;y", "", "nosuch", "folder"}) {
        std::uint32_t id = 7;
        DialCredentials credentials;
        EXPECT_EQ(backend.dialParams(name, credentials), static_cast<int>(ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY))
            << name;
        EXPECT_EQ(backend.dial(name, {}, id), static_cast<int>(ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY)) << name;
        EXPECT_EQ(id, 0u);
    }
    EXPECT_FALSE(QFile::exists(path("args"))) << "pppd was run";
}

TEST_F(PppdBackendTest, EveryExitStatusBecomesARemoteAccessCode)
{
    using namespace ras;
    struct Case {
        const char* plan;
        DWORD code;
    };
    const Case cases[] = {
        {"exit 1", ERROR_BACKEND_FAILURE},
        {"exit 2 In file /etc/ppp/peers/isp: unrecognized option '/dev/ttyS0'", ERROR_CORRUPT_PHONEBOOK},
        {"exit 3", ERROR_PERMISSION_DENIED},
        {"exit 4 Couldn't open the /dev/ppp device", ERROR_NO_PPP_SUPPORT},
        {"exit 5", ERROR_USER_DISCONNECTION},
        {"exit 6", ERROR_PORT_ALREADY_OPEN},
        {"exit 7", ERROR_PORT_NOT_AVAILABLE},
        {"exit 8 Connect script failed", ERROR_FROM_DEVICE},
        {"exit 8 chat: BUSY", ERROR_LINE_BUSY},
        {"exit 8 alarm ... NO ANSWER", ERROR_NO_ANSWER},
        {"exit 8 no carrier", ERROR_NO_CARRIER},
        {"exit 8 NO DIALTONE", ERROR_NO_DIALTONE},
        {"exit 9", ERROR_DEVICE_DOES_NOT_EXIST},
        {"exit 10", ERROR_PPP_NOT_CONVERGING},
        {"exit 11", ERROR_REMOTE_REFUSED},
        {"exit 12", ERROR_DISCONNECTION},
        {"exit 13", ERROR_DISCONNECTION},
        {"exit 14", ERROR_DISCONNECTION},
        {"exit 15", ERROR_PPP_NO_RESPONSE},
        {"exit 16", ERROR_NO_CARRIER},
        {"exit 17", ERROR_PPP_LOOPBACK_DETECTED},
        {"exit 18", ERROR_FROM_DEVICE},
        {"exit 19", ERROR_AUTHENTICATION_FAILURE},
        {"exit 42", ERROR_UNKNOWN},
        // pppd says the link is up, but no link is there: not a success.
        {"exit 0", ERROR_NO_CONNECTION},
    };
    PppdBackend backend(paths());
    for (const Case& k : cases) {
        plan(k.plan);
        std::uint32_t id = 7;
        EXPECT_EQ(backend.dial("isp", {}, id), static_cast<int>(k.code)) << k.plan;
        EXPECT_EQ(id, 0u) << k.plan;
    }
    // Exactly these arguments, each its own: the peer name can be nothing but the peer.
    QFile args(path("args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), "call\nisp\nlinkname\nisp\nupdetach\n");
}

TEST_F(PppdBackendTest, AProgramThatCannotRunOrDoesNotEnd)
{
    plan("hang");
    PppdBackend impatient(paths(), 300);
    std::uint32_t id = 0;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(impatient.dial("isp", {}, id), static_cast<int>(ras::ERROR_REQUEST_TIMEOUT));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4)) << "the hung pppd was not ended";

    PppdPaths missing = paths();
    missing.program = path("no-pppd").toStdString();
    EXPECT_EQ(PppdBackend(missing).dial("isp", {}, id), static_cast<int>(ras::ERROR_RASMAN_CANNOT_INITIALIZE));

    QFile::setPermissions(path("pppd"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(PppdBackend(paths()).dial("isp", {}, id), static_cast<int>(ras::ERROR_PERMISSION_DENIED));
}

TEST_F(PppdBackendTest, DialCountAndHangUp)
{
    addPppInterface("ntppp0", 41, 0, 0);
    plan("up ntppp0");
    PppdBackend backend(paths());
    EXPECT_TRUE(connectionsOf(backend).empty());

    std::uint32_t id = 0;
    ASSERT_EQ(backend.dial("isp", {}, id), 0);
    EXPECT_GT(static_cast<std::int32_t>(id), 0);
    std::vector<BackendConnection> active = connectionsOf(backend);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].id, id);
    EXPECT_EQ(active[0].entryName, "isp");
    EXPECT_EQ(active[0].deviceType, "modem");
    EXPECT_EQ(active[0].deviceName, "ntppp0");
    LinkState state = LinkState::Disconnected;
    ASSERT_EQ(backend.state(id, state), 0);
    EXPECT_EQ(state, LinkState::Connected);

    // The interface is made for the link: its counters are the connection's.
    addPppInterface("ntppp0", 41, 5000, 1200);
    LinkCounters c;
    ASSERT_EQ(backend.statistics(id, c), 0);
    EXPECT_EQ(c.bytesRcvd, 5000u);
    EXPECT_EQ(c.bytesSent, 1200u);
    EXPECT_LT(c.connectDurationMs, 60000u);

    // A second back end (a restart of the program) knows the link by the same identity.
    PppdBackend restarted(paths());
    ASSERT_EQ(connectionsOf(restarted).size(), 1u);
    EXPECT_EQ(connectionsOf(restarted)[0].id, id);

    // Dialling a connected peer answers with its link and does not run pppd again.
    QFile::remove(path("args"));
    std::uint32_t again = 0;
    ASSERT_EQ(backend.dial("isp", {}, again), 0);
    EXPECT_EQ(again, id);
    EXPECT_FALSE(QFile::exists(path("args")));

    ASSERT_EQ(backend.hangUp(id), 0);
    EXPECT_TRUE(WaitFor([&] { return connectionsOf(backend).empty(); })) << "pppd did not get SIGTERM";
    ASSERT_EQ(backend.state(id, state), 0);
    EXPECT_EQ(state, LinkState::Disconnected);
    EXPECT_EQ(backend.statistics(id, c), static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE));
    EXPECT_EQ(backend.hangUp(id), static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE));
}

TEST_F(PppdBackendTest, APidFileOfAnotherProgramIsNoLink)
{
    // A stale pid file whose pid now belongs to another program (here: this test).
    addPppInterface("ntppp0", 41, 10, 10);
    write("run/ppp-isp.pid", QByteArray::number(::getpid()) + "\nntppp0\n");
    write("run/ppp-backup.line.pid", "garbage\n");
    PppdBackend backend(paths());
    EXPECT_TRUE(connectionsOf(backend).empty());
    // Not found, so never signalled.
    EXPECT_EQ(backend.hangUp(12345), static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE));
}

TEST_F(PppdBackendTest, ALinkStillDiallingIsListedButNotConnected)
{
    // The pid file names an interface that is not there yet: pppd before the link is up.
    plan("up ntppp9");
    PppdBackend backend(paths());
    std::uint32_t id = 0;
    EXPECT_EQ(backend.dial("isp", {}, id), static_cast<int>(ras::ERROR_NO_CONNECTION));
    const std::vector<BackendConnection> active = connectionsOf(backend);
    ASSERT_EQ(active.size(), 1u);
    LinkState state = LinkState::Connected;
    ASSERT_EQ(backend.state(active[0].id, state), 0);
    EXPECT_EQ(state, LinkState::Dialling);
    ASSERT_EQ(backend.hangUp(active[0].id), 0);
    EXPECT_TRUE(WaitFor([&] { return connectionsOf(backend).empty(); }));
}

// The real Debian pppd: this kernel has no PPP, so a dial must fail with that code (or, on a
// kernel that has it, with another failure), never succeed or crash.
TEST(PppdReal, AFailingRealPppdIsAClearError)
{
    const char program[] = "/usr/sbin/pppd";
    if (::access(program, X_OK) != 0)
        GTEST_SKIP() << "pppd is not installed (Debian package ppp)";
    if (::access("/etc/ppp/peers", W_OK) != 0)
        GTEST_SKIP() << "pppd reads peers only from /etc/ppp/peers, which only root may write";
    // pppd reads the peer from /etc/ppp/peers, so the test peer goes there, named uniquely.
    const std::string peer = "nettal-test-" + std::to_string(::getpid());
    const std::string peerFile = "/etc/ppp/peers/" + peer;
    {
        QFile f(QString::fromStdString(peerFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pty \"/bin/true\"\nnoauth\n");
    }
    QTemporaryDir sys;
    PppdPaths paths;
    paths.program = program;
    paths.sysClassNet = sys.path().toStdString();
    PppdBackend backend(paths, 30000);
    std::uint32_t id = 0;
    const int code = backend.dial(peer, {}, id);
    ::unlink(peerFile.c_str());
    EXPECT_EQ(id, 0u);
    if (::access("/dev/ppp", F_OK) != 0)
        EXPECT_EQ(code, static_cast<int>(ras::ERROR_NO_PPP_SUPPORT));
    else
        EXPECT_NE(code, 0);
}

} // namespace
} // namespace nettal::test
