// The pppd back end with a stand-in pppd (a shell script that does what its plan file says)
// for every exit status, a fake sysfs for the link's interface, and the real Debian pppd.

#include "monitor/backends/pppd/child_process.h"
#include "monitor/backends/pppd/peer_names.h"
#include "monitor/backends/pppd/pppd_backend.h"
#include "monitor/backends/pppd/running_links.h"
#include "monitor/ras/ras_error_codes.h"
#include "support/monitor/backend_probes.h"
#include "support/monitor/pppd_stand_in.h"

#include <QDir>
#include <QProcess>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <csignal>
#include <grp.h>
#include <optional>
#include <sys/prctl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace nettal::test {
namespace {

class PppdBackendTest : public ::testing::Test, public PppdStandIn {
protected:
    void SetUp() override { ASSERT_TRUE(ready()); }

    static std::vector<BackendConnection> connectionsOf(RemoteAccessBackend& b)
    {
        std::vector<BackendConnection> active;
        EXPECT_EQ(b.connections(active), 0);
        return active;
    }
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
    // Exactly these arguments, each its own: the peer name can be nothing but the peer, and
    // no privileged option (linkname) keeps a user in group dip from dialling.
    QFile args(path("args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), "call\nisp\nupdetach\n");
    EXPECT_EQ(backend.dialArguments("isp"), (std::vector<std::string>{"pppd", "call", "isp", "updetach"}));

    // pppd's last message goes with the code; a dial that said nothing leaves no text behind.
    plan("exit 2 " + path("pppd").toLocal8Bit() + ": In file /etc/ppp/peers/isp: unrecognized option 'modem2'");
    std::uint32_t id = 0;
    EXPECT_EQ(backend.dial("isp", {}, id), static_cast<int>(ERROR_CORRUPT_PHONEBOOK));
    EXPECT_EQ(backend.dialFailureText(), "pppd: In file /etc/ppp/peers/isp: unrecognized option 'modem2'");
    plan("exit 6");
    EXPECT_EQ(backend.dial("isp", {}, id), static_cast<int>(ERROR_PORT_ALREADY_OPEN));
    EXPECT_EQ(backend.dialFailureText(), "");
}

TEST(PppdLastMessage, TheLastMessageWithTheLinesItContinues)
{
    struct Case {
        const char* output;
        const char* message;
    };
    const Case cases[] = {
        {"", ""},
        {"\n \n", ""},
        {"Serial connection established.\nConnect script failed\n", "Connect script failed"},
        {"/usr/sbin/pppd: using the linkname option requires root privilege\n",
         "using the linkname option requires root privilege"},
        // What the real pppd says without /dev/ppp: two messages, the last over three lines.
        {"Couldn't open the /dev/ppp device: No such file or directory\n"
         "/usr/sbin/pppd: You need to create the /dev/ppp device node by\n"
         "executing the following command as root:\n\tmknod /dev/ppp c 108 0\n\n",
         "You need to create the /dev/ppp device node by executing the following command as root: "
         "mknod /dev/ppp c 108 0"},
        {"other: not pppd's name\n", "other: not pppd's name"},
        {"a\nb\nc\nd\ne\nf\n", "c d e f"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(pppd::LastMessage(k.output, "pppd"), k.message) << k.output;
    const std::string longLine(1000, 'X');
    EXPECT_EQ(pppd::LastMessage(longLine, "pppd"), std::string(300, 'X') + "...");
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
    addPppInterface("ppp40", 41, 0, 0);
    plan("up ppp40");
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
    EXPECT_EQ(active[0].deviceName, "ppp40");
    LinkState state = LinkState::Disconnected;
    ASSERT_EQ(backend.state(id, state), 0);
    EXPECT_EQ(state, LinkState::Connected);

    // The interface is made for the link: its counters are the connection's.
    addPppInterface("ppp40", 41, 5000, 1200);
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
    addPppInterface("ppp40", 41, 10, 10);
    write("run/ppp-isp.pid", QByteArray::number(::getpid()) + "\nppp40\n");
    write("run/ppp-backup.line.pid", "garbage\n");
    write("run/ppp41.pid", QByteArray::number(::getpid()) + "\n");
    PppdBackend backend(paths());
    EXPECT_TRUE(connectionsOf(backend).empty());
    // Not found, so never signalled.
    EXPECT_EQ(backend.hangUp(12345), static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE));
}

TEST_F(PppdBackendTest, ALinkStillDiallingIsListedButNotConnected)
{
    // The pid file names an interface that is not there yet: pppd before the link is up.
    plan("up ppp49");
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

// A link up without a default route over it (to a private network only) is no connection: its
// peer stays an entry, the link is neither listed nor counted. A default route over a tunnel
// makes it the line the tunnel rides on.
TEST_F(PppdBackendTest, ALinkWithoutARouteOutIsNoConnection)
{
    addPppInterface("ppp8", 32, 5000, 700, false);
    plan("up ppp8");
    PppdBackend backend(paths());
    std::uint32_t id = 0;
    ASSERT_EQ(backend.dial("isp", {}, id), 0);
    EXPECT_TRUE(connectionsOf(backend).empty());
    std::vector<std::string> names;
    ASSERT_EQ(backend.entries(names), 0);
    EXPECT_NE(std::find(names.begin(), names.end(), "isp"), names.end());
    LinkCounters counters;
    EXPECT_EQ(backend.statistics(id, counters), static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE));

    QDir().mkpath(path("sys/class/net/tun0"));
    write("sys/class/net/tun0/ifindex", "40\n");
    write("sys/class/net/tun0/type", "65534\n");
    write("sys/class/net/tun0/tun_flags", "0x1001\n");
    write("proc/net/route",
          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
          "tun0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n");
    const std::vector<BackendConnection> active = connectionsOf(backend);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].id, id);
    EXPECT_EQ(StatisticsOf(backend, id).bytesRcvd, 5000u);
    ASSERT_EQ(backend.hangUp(id), 0);
    EXPECT_TRUE(WaitFor([&] { return connectionsOf(backend).empty(); }));
}

// Only a process that runs pppd and wrote its pid file is a link: one that merely renamed
// itself pppd (prctl), with a fresh pid file, is none; nor is the stand-in pppd behind a pid
// file older than its process (a stale file whose pid was given again).
TEST_F(PppdBackendTest, OnlyAPppdThatWroteItsPidFileIsALink)
{
    addPppInterface("ppp9", 33, 1000, 1000);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t renamed = ::fork();
    ASSERT_GE(renamed, 0);
    if (renamed == 0) {
        ::prctl(PR_SET_NAME, "pppd");
        const char go = 'x';
        (void)!::write(ready[1], &go, 1);
        ::pause();
        ::_exit(0);
    }
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    write("run/ppp9.pid", QByteArray::number(renamed) + '\n');
    PppdBackend backend(paths());
    EXPECT_TRUE(connectionsOf(backend).empty()) << "a process named pppd by prctl is a link";
    ::kill(renamed, SIGKILL);
    ::waitpid(renamed, nullptr, 0);
    QFile::remove(path("run/ppp9.pid"));

    plan("up ppp9");
    QProcess pon;
    pon.setStandardOutputFile(QProcess::nullDevice());
    pon.start(path("pppd"), {QStringLiteral("call"), QStringLiteral("isp")});
    ASSERT_TRUE(pon.waitForFinished(10000));
    ASSERT_EQ(connectionsOf(backend).size(), 1u);
    const timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(path("run/ppp9.pid").toLocal8Bit().constData(), hourAgo), 0);
    EXPECT_TRUE(connectionsOf(backend).empty()) << "a pid file older than its process is a link";
}

TEST(PppdRunningLinks, TheStartOfAProcessFromItsStatLine)
{
    // Field 22 counts clock ticks after boot; the name may hold spaces and parentheses.
    const std::string fields = " S 1 2 3 0 -1 4194560 100 0 0 0 5 6 0 0 20 0 1 0 12345 1000 50";
    struct Case {
        std::string text;
        std::optional<std::int64_t> startMs;
    } cases[] = {
        {"4321 (pppd)" + fields, 1000000 * 1000LL + 123450},
        {"4321 (pp) d (x))" + fields, 1000000 * 1000LL + 123450},
        {"4321 (pppd) S 1 2 3", std::nullopt},
        {"4321 pppd S", std::nullopt},
        {"4321 (pppd) S 1 2 3 0 -1 4194560 100 0 0 0 5 6 0 0 20 0 1 0 -5 1000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pppd::ProcessStartMs(c.text, 1000000, 100), c.startMs);
    }
}

// A link whose interface goes down for a moment (IFF_UP cleared, the same pppd, interface and
// counters) is the same connection throughout: dialling while down, its id kept, so the poll
// continues it from its last figures.
TEST_F(PppdBackendTest, ALinkBrieflyDownKeepsItsIdentity)
{
    addPppInterface("ppp7", 31, 2025000, 1000);
    plan("up ppp7");
    PppdBackend backend(paths());
    std::uint32_t id = 0;
    ASSERT_EQ(backend.dial("isp", {}, id), 0);
    ASSERT_NE(id, 0u);
    const auto stateOf = [&](std::uint32_t of) {
        LinkState state = LinkState::Disconnected;
        EXPECT_EQ(backend.state(of, state), 0);
        return state;
    };
    for (const char* flags : {"0x1090\n", "0x10d1\n"}) {
        SCOPED_TRACE(flags);
        write("sys/class/net/ppp7/flags", flags);
        const std::vector<BackendConnection> active = connectionsOf(backend);
        ASSERT_EQ(active.size(), 1u);
        EXPECT_EQ(active[0].id, id);
    }
    EXPECT_EQ(stateOf(id), LinkState::Connected);
    EXPECT_EQ(StatisticsOf(backend, id).bytesRcvd, 2025000u);
    write("sys/class/net/ppp7/flags", "0x1090\n");
    EXPECT_EQ(stateOf(id), LinkState::Dialling);
    ASSERT_EQ(backend.hangUp(id), 0);
    EXPECT_TRUE(WaitFor([&] { return connectionsOf(backend).empty(); }));
}

// Links started without this program: `pon isp` (pppd call isp, detached), and a boot script
// that names no peer but a link name. Both are listed under their peer and counted.
TEST_F(PppdBackendTest, LinksStartedElsewhereAreFoundAndCounted)
{
    addPppInterface("ppp3", 12, 1042558, 20110);
    addPppInterface("ppp4", 13, 700, 300);
    plan("up ppp3");
    QProcess pon;
    pon.setStandardOutputFile(QProcess::nullDevice());
    pon.start(path("pppd"), {QStringLiteral("call"), QStringLiteral("isp")});
    ASSERT_TRUE(pon.waitForFinished(10000));
    ASSERT_EQ(pon.exitCode(), 0);
    // The boot script's pppd: pid files ppp4.pid and ppp-dsl.pid, no `call` in its arguments.
    QProcess boot;
    boot.setStandardOutputFile(QProcess::nullDevice());
    boot.setStandardErrorFile(QProcess::nullDevice());
    boot.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("cd '%1' || exit 1; STANDIN_PIDFILE=run/ppp4.pid ./pppd file /etc/ppp/peers/x linkname dsl & "
                        "while [ ! -s '%1/run/ppp4.pid' ]; do sleep 0.01; done; "
                        "printf '%s\\nppp4\\n' $! > '%1/run/ppp-dsl.pid'")
             .arg(dir.path())});
    ASSERT_TRUE(boot.waitForFinished(10000));

    PppdBackend backend(paths());
    const std::vector<BackendConnection> active = connectionsOf(backend);
    ASSERT_EQ(active.size(), 2u);
    std::map<std::string, BackendConnection> byPeer;
    for (const BackendConnection& c : active)
        byPeer[c.entryName] = c;
    ASSERT_EQ(byPeer.count("isp"), 1u);
    ASSERT_EQ(byPeer.count("dsl"), 1u);
    EXPECT_EQ(byPeer["isp"].deviceName, "ppp3");
    EXPECT_EQ(byPeer["dsl"].deviceName, "ppp4");
    const LinkCounters isp = StatisticsOf(backend, byPeer["isp"].id);
    EXPECT_EQ(isp.bytesRcvd, 1042558u);
    EXPECT_EQ(isp.bytesSent, 20110u);
    EXPECT_EQ(StatisticsOf(backend, byPeer["dsl"].id).bytesRcvd, 700u);

    // Dialling the peer of a link that is up answers with that link; hang-up ends it.
    QFile::remove(path("args"));
    std::uint32_t id = 0;
    ASSERT_EQ(backend.dial("isp", {}, id), 0);
    EXPECT_EQ(id, byPeer["isp"].id);
    EXPECT_FALSE(QFile::exists(path("args"))) << "pppd was run again";
    ASSERT_EQ(backend.hangUp(byPeer["dsl"].id), 0);
    ASSERT_EQ(backend.hangUp(id), 0);
    EXPECT_TRUE(WaitFor([&] { return connectionsOf(backend).empty(); }));
}

TEST(PppdRunningLinks, TheArgumentsNameThePeer)
{
    using Args = std::vector<std::string>;
    EXPECT_EQ(pppd::CalledPeer(Args{"/usr/sbin/pppd", "call", "isp"}), "isp");
    EXPECT_EQ(pppd::CalledPeer(Args{"/bin/sh", "/tmp/pppd", "call", "dsl", "updetach"}), "dsl");
    EXPECT_EQ(pppd::CalledPeer(Args{"pppd", "call", "a", "call", "b"}), "b");
    EXPECT_EQ(pppd::CalledPeer(Args{"pppd", "file", "/etc/ppp/peers/x"}), "");
    EXPECT_EQ(pppd::CalledPeer(Args{"pppd", "call"}), "");
    EXPECT_EQ(pppd::CalledPeer(Args{"call", "x"}), "") << "the program's own name is no option";
}

// While a dial is outstanding the event loop runs: timers fire (polls count the other links),
// a second dial is refused, and a pppd that never detaches has dialled once its link is up.
TEST_F(PppdBackendTest, ADialNeverBlocksTheEventLoop)
{
    addPppInterface("ppp5", 21, 0, 0);
    addPppInterface("ppp6", 22, 0, 0);
    PppdBackend backend(paths());

    plan("up ppp6 1");
    int ticks = 0;
    int secondDial = -1;
    std::size_t linksSeenMeanwhile = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++ticks;
        linksSeenMeanwhile = std::max(linksSeenMeanwhile, connectionsOf(backend).size());
        if (secondDial < 0) {
            std::uint32_t other = 0;
            secondDial = backend.dial("backup.line", {}, other);
        }
    });
    poll.start(50);
    std::uint32_t id = 0;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(backend.dial("isp", {}, id), 0);
    const auto took = std::chrono::steady_clock::now() - started;
    poll.stop();
    EXPECT_GE(took, std::chrono::milliseconds(900));
    // One tick every 50 ms of the second the dial took; a loaded machine may drop a few.
    EXPECT_GE(ticks, 8) << "the timer did not run during the dial";
    EXPECT_EQ(secondDial, static_cast<int>(ras::ERROR_DIAL_ALREADY_IN_PROGRESS));

    // A pppd with nodetach: the dial ends when the link is up, pppd stays our child.
    plan("nodetach ppp5");
    std::uint32_t foreground = 0;
    ASSERT_EQ(backend.dial("backup.line", {}, foreground), 0);
    EXPECT_NE(foreground, id);
    ASSERT_EQ(connectionsOf(backend).size(), 2u);
    ASSERT_EQ(backend.hangUp(foreground), 0);
    ASSERT_EQ(backend.hangUp(id), 0);
    // The child that ended is reaped: its zombie is not taken for a running pppd.
    EXPECT_TRUE(WaitFor([&] { return connectionsOf(backend).empty(); }));
}

// The longest peer names: pppd holds them (no ppp-NAME.pid of 256 bytes and more is needed), so
// they are listed whole, dialled, counted and hung up like any other.
TEST_F(PppdBackendTest, PeerNamesUpTo255BytesDialAndHangUp)
{
    addPppInterface("ppp7", 31, 64, 32);
    PppdBackend backend(paths());
    for (const std::size_t length : {std::size_t{248}, std::size_t{255}}) {
        const std::string peer = std::string(length - 1, 'p') + "1";
        write(("peers/" + peer).c_str(), "/dev/ttyS0\n");
        std::vector<std::string> names;
        ASSERT_EQ(backend.entries(names), 0);
        EXPECT_NE(std::find(names.begin(), names.end(), peer), names.end()) << length;
        plan("up ppp7");
        std::uint32_t id = 0;
        ASSERT_EQ(backend.dial(peer, {}, id), 0) << length;
        const std::vector<BackendConnection> active = connectionsOf(backend);
        ASSERT_EQ(active.size(), 1u);
        EXPECT_EQ(active[0].entryName, peer);
        EXPECT_EQ(StatisticsOf(backend, id).bytesRcvd, 64u);
        ASSERT_EQ(backend.hangUp(id), 0);
        EXPECT_TRUE(WaitFor([&] { return connectionsOf(backend).empty(); })) << length;
        QFile::remove(path(("peers/" + peer).c_str()));
    }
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

// A normal user in group dip dials with the real pppd (run through setpriv as a user id of no
// account): the arguments hold no privileged option, so pppd goes as far as the kernel, which
// here has no PPP (status 4, not status 2 "using the linkname option requires root privilege"),
// and its own words reach the error text.
TEST(PppdReal, ANormalUserInGroupDipDials)
{
    const char program[] = "/usr/sbin/pppd";
    const char setpriv[] = "/usr/bin/setpriv";
    if (::access(program, X_OK) != 0)
        GTEST_SKIP() << "pppd is not installed (Debian package ppp)";
    if (::access(setpriv, X_OK) != 0 || ::getuid() != 0)
        GTEST_SKIP() << "running pppd as another user needs root and setpriv (util-linux)";
    const group* dip = ::getgrnam("dip");
    if (!dip)
        GTEST_SKIP() << "there is no group dip";
    if (::access("/etc/ppp/peers", W_OK) != 0)
        GTEST_SKIP() << "pppd reads peers only from /etc/ppp/peers, which only root may write";
    const std::string peer = "nettal-user-test-" + std::to_string(::getpid());
    const std::string peerFile = "/etc/ppp/peers/" + peer;
    {
        QFile f(QString::fromStdString(peerFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pty \"/bin/true\"\nnoauth\n");
    }
    // As Debian keeps peers: readable by group dip only.
    ASSERT_EQ(::chown(peerFile.c_str(), 0, dip->gr_gid), 0);
    ASSERT_EQ(::chmod(peerFile.c_str(), 0640), 0);

    QTemporaryDir tools;
    const uid_t user = 60000 + static_cast<uid_t>(::getpid() % 5000);
    const QString wrapper = tools.path() + QStringLiteral("/pppd");
    {
        QFile f(wrapper);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nexec %1 --reuid=%2 --regid=%2 --groups=%3 %4 \"$@\"\n")
                    .arg(QLatin1String(setpriv))
                    .arg(user)
                    .arg(dip->gr_gid)
                    .arg(QLatin1String(program))
                    .toLocal8Bit());
    }
    QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::ExeOwner);
    PppdPaths paths;
    paths.program = wrapper.toStdString();
    paths.sysClassNet = tools.path().toStdString();
    PppdBackend backend(paths, 30000);
    std::uint32_t id = 0;
    const int code = backend.dial(peer, {}, id);
    ::unlink(peerFile.c_str());
    EXPECT_EQ(id, 0u);
    EXPECT_NE(code, static_cast<int>(ras::ERROR_CORRUPT_PHONEBOOK)) << backend.dialFailureText();
    if (::access("/dev/ppp", F_OK) == 0) {
        EXPECT_NE(code, 0);
        return;
    }
    EXPECT_EQ(code, static_cast<int>(ras::ERROR_NO_PPP_SUPPORT)) << backend.dialFailureText();
    EXPECT_NE(backend.dialFailureText().find("/dev/ppp"), std::string::npos) << backend.dialFailureText();
}

} // namespace
} // namespace nettal::test
