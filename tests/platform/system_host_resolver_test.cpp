// The system resolver: which addresses stand for the host, this machine's own name, and a
// name server that never answers, in a network and mount namespace of our own.

#include "platform/system_host_resolver.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <fstream>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettal::test {
namespace {

const Ipv4Address Loopback{127, 0, 0, 1};
const Ipv4Address DebianHost{127, 0, 1, 1};
const Ipv4Address Lan{192, 168, 0, 5};
const Ipv4Address Vpn{10, 0, 0, 7};

TEST(SystemHostResolver, LoopbackOnlyNamesStandForTheInterfaceAddresses)
{
    struct Case {
        const char* what;
        std::vector<Ipv4Address> resolved, interfaces, expected;
    };
    const std::vector<Case> cases{
        {"a name of the network keeps its addresses", {Lan}, {Vpn, Lan}, {Lan}},
        {"Debian's 127.0.1.1", {DebianHost}, {Lan, Vpn}, {Lan, Vpn}},
        {"several loopback addresses", {Loopback, DebianHost}, {Vpn}, {Vpn}},
        {"loopback beside a real address stays as resolved", {Loopback, Lan}, {Vpn}, {Loopback, Lan}},
        {"no interface address: loopback it is", {DebianHost}, {}, {DebianHost}},
        {"nothing resolved", {}, {Lan}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PreferInterfaceAddresses(c.resolved, c.interfaces), c.expected);
    }
}

TEST(SystemHostResolver, ThisMachinesNameAndAddresses)
{
    SystemHostResolver resolver;
    SocketsLibraryData data;
    ASSERT_EQ(resolver.startup(257, data), 0);
    EXPECT_EQ(data.wVersion, 257);
    EXPECT_GE(data.iMaxSockets, 1);

    std::string name;
    ASSERT_EQ(resolver.hostName(name), 0);
    // gethostname need not terminate a name it cuts short. The zeroed buffer and the size less one
    // keep a zero at the end whatever happens.
    char expected[256] = {};
    ASSERT_EQ(::gethostname(expected, sizeof expected - 1), 0);
    EXPECT_EQ(name, expected);

    const auto addresses = resolver.hostAddresses(name);
    ASSERT_TRUE(addresses) << "the machine's own name does not resolve";
    EXPECT_EQ(resolver.lastLookup(), SystemHostResolver::Lookup::Resolved);
    EXPECT_FALSE(addresses->empty());
    const std::vector<Ipv4Address> interfaces = InterfaceAddresses();
    // Without an interface address the resolver has only loopback to give, so the check would fail
    // on a machine that is merely offline.
    if (!interfaces.empty()) {
        for (const Ipv4Address& a : *addresses)
            EXPECT_NE(a[0], 127) << "a loopback address although the machine has others";
    }
    for (const Ipv4Address& a : interfaces)
        EXPECT_NE(a[0], 127);
    EXPECT_EQ(resolver.cleanup(), 0);
}

TEST(SystemHostResolver, ANameThatDoesNotExistGivesNothing)
{
    SystemHostResolver resolver;
    // The top-level name "invalid" is reserved and never exists. How the lookup fails depends on
    // the machine's network, so the outcome is only required not to be Resolved.
    EXPECT_FALSE(resolver.hostAddresses("nettal-no-such-host.invalid"));
    EXPECT_NE(resolver.lastLookup(), SystemHostResolver::Lookup::Resolved);
}

// --- A name server that never answers ---

constexpr char ChildVariable[] = "NETTAL_SILENT_DNS_CHILD";

// Runs this same executable again under unshare, limited to the child test below, and judges it by
// its exit code and its output.
TEST(SystemHostResolverSilentServer, TheLookupEndsAtItsLimit)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "private network and mount namespaces need root";
    QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "unshare (util-linux) is not installed";
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(ChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // The private mount table keeps the replaced resolv.conf from the rest of the machine. The new
    // network has only a loopback interface, still down, and port 53 is free on it.
    child.start(unshare,
                {QStringLiteral("--mount"), QStringLiteral("--net"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=SystemHostResolverSilentServerChild.*")});
    // 90 s lies below the 150 s that the child's resolver settings allow, so a lookup without its
    // own limit fails here.
    ASSERT_TRUE(child.waitForFinished(90000)) << "the lookup did not end";
    const std::string out = child.readAll().toStdString();
    // The child puts these words into the messages of its setup assertions, which turns a failed
    // setup into a skip. Both sides must keep the same wording.
    if (out.find("cannot be prepared") != std::string::npos)
        GTEST_SKIP() << out;
    EXPECT_EQ(child.exitCode(), 0) << out;
    // An exit code of 0 also comes from a skipped test or a filter that matches nothing; only this
    // line shows that the child test really ran and passed.
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

TEST(SystemHostResolverSilentServerChild, InsideTheNamespaces)
{
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "runs inside the namespaces that SystemHostResolverSilentServer makes";

    // Loopback up, and a name server on it that takes every query and answers none.
    const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(control, 0);
    ifreq lo{};
    std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
    ASSERT_EQ(::ioctl(control, SIOCGIFFLAGS, &lo), 0) << "cannot be prepared: no loopback";
    // The flags were read first, so that setting them adds IFF_UP and keeps the others.
    lo.ifr_flags = static_cast<short>(lo.ifr_flags | IFF_UP);
    ASSERT_EQ(::ioctl(control, SIOCSIFFLAGS, &lo), 0) << "cannot be prepared: loopback stays down";
    ::close(control);
    // Nothing ever reads from this socket: the queries stay queued in the kernel, where the poll
    // below finds them.
    const int server = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(53);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0) << "cannot be prepared: port 53";

    // The resolver asks it, patiently: unbounded, the lookup would take 5 x 30 s.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string conf = QString(dir.path() + QStringLiteral("/resolv.conf")).toStdString();
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before it is mounted.
    std::ofstream(conf) << "nameserver 127.0.0.1\noptions timeout:30 attempts:5\n";
    ASSERT_EQ(::mount(conf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr), 0)
        << "cannot be prepared: resolv.conf";

    // The 300 ms run out long before the first 30 s timeout of resolv.conf, so TimedOut can only
    // come from this limit.
    SystemHostResolver resolver(std::chrono::milliseconds(300));
    EXPECT_FALSE(resolver.hostAddresses("nettal-unanswered.example"));
    EXPECT_EQ(resolver.lastLookup(), SystemHostResolver::Lookup::TimedOut);

    // A wait of 0 ms accepts only a query that has already arrived. It shows that the lookup was
    // waiting for the server and had not failed earlier.
    pollfd query{server, POLLIN, 0};
    EXPECT_EQ(::poll(&query, 1, 0), 1) << "the name server was never asked";

    // A second lookup while the first is still abandoned in the resolver works the same.
    EXPECT_FALSE(resolver.hostAddresses("nettal-unanswered-too.example"));
    EXPECT_EQ(resolver.lastLookup(), SystemHostResolver::Lookup::TimedOut);
    ::close(server);
}

} // namespace
} // namespace nettal::test
