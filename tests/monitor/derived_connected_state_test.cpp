// The Internet connected state where no service tells it: the rules over the facts, the
// facts read from a back end, the back end's own form taking precedence, and the whole
// against a real veth pair in a network namespace of our own, with and without a default
// route.

#include "monitor/backends/netdev/netdev_backend.h"
#include "monitor/derived_connected_state.h"
#include "support/monitor/scripted_backend.h"
#include "support/platform/fake_internet_state.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace nettal::test {
namespace {

using Facts = ConnectedStateFacts;
using Connection = ConnectedStateFacts::Connection;

constexpr std::uint32_t Modem = INTERNET_CONNECTION_MODEM;
constexpr std::uint32_t Lan = INTERNET_CONNECTION_LAN;
constexpr std::uint32_t Proxy = INTERNET_CONNECTION_PROXY;
// Set while a connection is dialling, which does not count as connected and gives no name.
constexpr std::uint32_t Busy = INTERNET_CONNECTION_MODEM_BUSY;
// Follows from a back end being there at all, whether or not it has a connection.
constexpr std::uint32_t Ras = INTERNET_RAS_INSTALLED;
// Needs both: no connection and no interface up besides loopback. An interface that is up without
// a route therefore gives neither this flag nor a connected state.
constexpr std::uint32_t Offline = INTERNET_CONNECTION_OFFLINE;
// Follows from the back end listing at least one entry. A connection without listed entries does
// not set it.
constexpr std::uint32_t Configured = INTERNET_CONNECTION_CONFIGURED;

// The facts of a case: what is not named stays at its default.
Facts Make(const std::function<void(Facts&)>& fill)
{
    Facts f;
    fill(f);
    return f;
}

TEST(DerivedConnectedState, FlagsAndNameFromTheFacts)
{
    struct Case {
        const char* what;
        Facts facts;
        bool connected;
        std::uint32_t flags;
        std::string name;
    };
    const Connection modemUp{"MyISP", "modem", LinkState::Connected};
    const Connection lanUp{"eth0", "lan", LinkState::Connected};
    const Connection dialling{"MyISP", "modem", LinkState::Dialling};
    const Connection down{"Other", "modem", LinkState::Disconnected};
    const std::vector<Case> cases{
        {"nothing at all", Facts{}, false, Offline, ""},
        {"only an interface up", Make([](Facts& f) { f.anyInterfaceUpButLoopback = true; }), false, 0, ""},
        {"a default route over ethernet, no back end", Make([](Facts& f) {
             // With no back end to name a connection, the name is taken from the interface that
             // holds the default route.
             f.defaultRouteInterfaces = {"eth0"};
             f.defaultRouteOverNonPpp = true;
             f.anyInterfaceUpButLoopback = true;
         }),
         true, Lan, "eth0"},
        {"a dial-up connection routed over ppp0", Make([&](Facts& f) {
             f.backendInstalled = true;
             f.entryCount = 2;
             // The disconnected one stands first on purpose: it must be passed over, so that the
             // name is MyISP and not Other. The route over ppp0 does not count as a LAN.
             f.connections = {down, modemUp};
             f.defaultRouteInterfaces = {"ppp0"};
             f.anyInterfaceUpButLoopback = true;
         }),
         true, Modem | Ras | Configured, "MyISP"},
        {"the netdev view of a LAN", Make([&](Facts& f) {
             f.backendInstalled = true;
             f.entryCount = 1;
             // The connection and the route describe the same link. The LAN flag and the name
             // appear once, and the route adds no second kind of connection.
             f.connections = {lanUp};
             f.defaultRouteInterfaces = {"eth0"};
             f.defaultRouteOverNonPpp = true;
             f.anyInterfaceUpButLoopback = true;
         }),
         true, Lan | Ras | Configured, "eth0"},
        {"a connection dialling, no entries listed", Make([&](Facts& f) {
             f.backendInstalled = true;
             f.connections = {dialling};
             f.anyInterfaceUpButLoopback = true;
         }),
         false, Busy | Ras, ""},
        {"a simulated connection with no interface up", Make([&](Facts& f) {
             f.backendInstalled = true;
             f.entryCount = 1;
             // A connected back end entry is enough by itself. No interface is up, but being
             // connected rules out the offline flag.
             f.connections = {modemUp};
         }),
         true, Modem | Ras | Configured, "MyISP"},
        {"a dialling connection and nothing up is offline", Make([&](Facts& f) {
             f.backendInstalled = true;
             f.connections = {dialling};
         }),
         false, Busy | Ras | Offline, ""},
        {"a proxy", Make([](Facts& f) { f.proxyInEnvironment = true; }), false, Proxy | Offline, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ConnectedStateAnswer a = DeriveConnectedState(c.facts);
        EXPECT_EQ(a.connected, c.connected);
        EXPECT_EQ(a.flags, c.flags);
        EXPECT_EQ(a.connectionName, c.name);
    }
}

TEST(DerivedConnectedState, ProxyFromEitherVariableInEitherCase)
{
    const char* variables[] = {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"};
    // All four are cleared first, because the environment the tests run in may set one. In the
    // loop each is then set alone and removed again, so a result can come from that variable only.
    for (const char* v : variables)
        ::unsetenv(v);
    EXPECT_FALSE(ProxyInEnvironment());
    for (const char* v : variables) {
        SCOPED_TRACE(v);
        ::setenv(v, "", 1);
        EXPECT_FALSE(ProxyInEnvironment()) << "an empty value is no proxy";
        ::setenv(v, "http://proxy.example:3128", 1);
        EXPECT_TRUE(ProxyInEnvironment());
        ::unsetenv(v);
    }
}

TEST(DerivedConnectedState, TheBackEndsEntriesAndConnectionsCount)
{
    ScriptedBackend backend;
    backend.entryNames = {"MyISP", "Other"};
    backend.addLink(7, "MyISP", LinkState::Connected).connection.deviceType = "modem";
    // The link whose state cannot be read is missing from the connections, but its entry still
    // counts, hence two entries and one connection below.
    backend.addLink(8, "Other", LinkState::Dialling).stateError = 668; // a state it cannot tell is left out
    // Paths that do not exist give no routes and no interfaces, so the result does not depend on
    // the machine's own network.
    BackendSystemPaths nowhere{"/nonexistent/net", "/nonexistent/proc"};
    const Facts facts = ReadConnectedStateFacts(&backend, nowhere);
    EXPECT_TRUE(facts.backendInstalled);
    EXPECT_EQ(facts.entryCount, 2u);
    ASSERT_EQ(facts.connections.size(), 1u);
    EXPECT_EQ(facts.connections[0].entryName, "MyISP");
    EXPECT_EQ(facts.connections[0].deviceType, "modem");
    EXPECT_TRUE(facts.defaultRouteInterfaces.empty());
    EXPECT_FALSE(facts.anyInterfaceUpButLoopback);

    EXPECT_FALSE(ReadConnectedStateFacts(nullptr, nowhere).backendInstalled);
}

TEST(DerivedConnectedState, TheBackEndsOwnFormAnswersFirst)
{
    auto scripted = std::make_unique<ScriptedBackend>();
    FakeInternetState own;
    own.connected = true;
    own.flags = Lan | Configured;
    own.connectionName = "Wired connection 1";
    scripted->ownInternetState = &own;
    // Ownership moves to the program-wide back end on the next line. This pointer stays usable
    // until SetRemoteAccessBackend(nullptr) at the end of the test.
    ScriptedBackend* backend = scripted.get();
    SetRemoteAccessBackend(std::move(scripted));

    SystemConnectedState state(BackendSystemPaths{"/nonexistent/net", "/nonexistent/proc"});
    std::uint32_t flags = 0;
    std::string name;
    EXPECT_TRUE(state.InternetGetConnectedState(flags));
    EXPECT_EQ(flags, Lan | Configured);
    EXPECT_TRUE(state.InternetGetConnectedStateExA(flags, name));
    EXPECT_EQ(name, "Wired connection 1");
    EXPECT_EQ(own.queries, 2);
    // Both queries went to the back end's own form, one call each. Its connections were not even
    // asked for, so nothing was derived and mixed into the flags.
    EXPECT_EQ(backend->connectionsCalls, 0);

    // Without a form of its own the state is derived from its connections.
    backend->ownInternetState = nullptr;
    backend->addLink(3, "Simulated ISP").connection.deviceType = "modem";
    EXPECT_TRUE(state.InternetGetConnectedState(flags));
    // The scripted back end lists no entries here, so the configured flag is missing although
    // there is a connection.
    EXPECT_EQ(flags, Modem | Ras);
    EXPECT_TRUE(state.InternetGetConnectedStateExA(flags, name));
    EXPECT_EQ(name, "Simulated ISP");
    SetRemoteAccessBackend(nullptr);
}

// --- Against the kernel ---

constexpr char ChildVariable[] = "NETTAL_CONNECTED_STATE_CHILD_IP";
// Both ends are created inside the test's own namespace, so these names cannot clash with
// interfaces of the machine.
constexpr char Link[] = "nsv0";
constexpr char Peer[] = "nsv1";

// True only if the program started, ended by itself within 30 seconds and returned 0. The output,
// with the error channel merged in, is handed over on failure as well, since callers put it into
// their messages.
bool RunProgram(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30000);
    if (!finished)
        process.kill();
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The sbin folders are often not on the path of an ordinary user, so they are searched second. The
// result is empty if ip is in neither place.
QString FindIp()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("ip"));
    return !onPath.isEmpty()
        ? onPath
        : QStandardPaths::findExecutable(QStringLiteral("ip"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

TEST(DerivedConnectedStateKernel, AVethPairWithAndWithoutADefaultRoute)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making network namespaces needs root";
    const QString ip = FindIp();
    if (ip.isEmpty())
        GTEST_SKIP() << "the ip program (iproute2) is not installed";
    // The process id keeps test runs at the same time from using the same namespace name.
    const QString ns = QStringLiteral("nettal-state-%1").arg(::getpid());
    QString output;
    if (!RunProgram(ip, {QStringLiteral("netns"), QStringLiteral("add"), ns}, &output))
        GTEST_SKIP() << "network namespaces cannot be made here: " << output.toStdString();
    // Deletes the namespace on every way out of the test, including a failed ASSERT. It is
    // declared before the child process, so the child is destroyed first and the namespace after
    // it.
    struct Remove {
        QString ip, ns;
        ~Remove() { RunProgram(ip, {QStringLiteral("netns"), QStringLiteral("delete"), ns}); }
    } remove{ip, ns};

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable does two things: it tells the child test that it is inside the namespace, and
    // it brings along the path of ip. The proxy variables are taken out because the child compares
    // the flags exactly, and a proxy would add one.
    env.insert(QLatin1String(ChildVariable), ip);
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        env.remove(QLatin1String(v));
    child.setProcessEnvironment(env);
    // Runs this same test program again inside the namespace. The filter picks the child suite
    // alone, so the outer test does not start itself again.
    child.start(ip,
                {QStringLiteral("netns"), QStringLiteral("exec"), ns, QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=DerivedConnectedStateKernelChild.*")});
    ASSERT_TRUE(child.waitForFinished(90000)) << "the run inside the namespace did not end";
    const std::string out = child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out;
    // The exit code is 0 too when the child test is skipped or the filter matches nothing, so the
    // line counting one passed test is the real proof that it ran.
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

struct Observed {
    bool connected = false;
    std::uint32_t flags = 0;
    std::string name;
};

// Asks the running system through both forms, which must agree on the flags. The ExA form is
// expected to return true even when offline, so connected is taken from the plain form.
Observed Observe()
{
    SystemConnectedState state;
    Observed o;
    o.connected = state.InternetGetConnectedState(o.flags);
    std::uint32_t exFlags = 0;
    EXPECT_TRUE(state.InternetGetConnectedStateExA(exFlags, o.name));
    EXPECT_EQ(exFlags, o.flags);
    return o;
}

TEST(DerivedConnectedStateKernelChild, InsideTheNamespace)
{
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "runs inside the namespace that DerivedConnectedStateKernel makes";
    const QString ip = qEnvironmentVariable(ChildVariable);
    // The line is split at single blanks, so no argument may contain one. The ASSERT leaves only
    // the lambda: a failed step is reported and the test goes on to its expectations.
    auto step = [&](const QString& line) {
        QString output;
        ASSERT_TRUE(RunProgram(ip, line.split(QLatin1Char(' ')), &output))
            << line.toStdString() << ": " << output.toStdString();
    };
    const QString l = QLatin1String(Link), p = QLatin1String(Peer);

    // Only loopback: offline.
    Observed o = Observe();
    EXPECT_FALSE(o.connected);
    EXPECT_EQ(o.flags, Offline);
    EXPECT_EQ(o.name, "");

    step(QStringLiteral("link add ") + l + QStringLiteral(" type veth peer name ") + p);
    // A /30 network has two usable addresses, one for this end and one for the gateway used below,
    // which makes that gateway directly reachable.
    step(QStringLiteral("addr add 10.213.48.1/30 dev ") + l);
    step(QStringLiteral("link set ") + l + QStringLiteral(" up"));
    // Both ends are needed: a veth interface has no carrier while its peer is down.
    step(QStringLiteral("link set ") + p + QStringLiteral(" up"));

    // Up, but no way out: not offline, not connected.
    o = Observe();
    EXPECT_FALSE(o.connected);
    EXPECT_EQ(o.flags, 0u);
    EXPECT_EQ(o.name, "");

    // Must come after the address and the link being up, because the kernel refuses a route
    // through a gateway it cannot reach. Nothing has to answer at the gateway, as only the route
    // table is read.
    step(QStringLiteral("route add default via 10.213.48.2 dev ") + l);
    o = Observe();
    EXPECT_TRUE(o.connected);
    EXPECT_EQ(o.flags, Lan);
    EXPECT_EQ(o.name, Link);

    // The netdev back end sees the routed interface as its connection.
    SetRemoteAccessBackend(std::make_unique<NetdevBackend>(NetdevConfig{}));
    o = Observe();
    EXPECT_TRUE(o.connected);
    EXPECT_EQ(o.flags, Lan | Ras | Configured);
    EXPECT_EQ(o.name, Link);

    // Down again: the kernel drops the route with the link; nothing up is offline.
    step(QStringLiteral("link set ") + l + QStringLiteral(" down"));
    step(QStringLiteral("link set ") + p + QStringLiteral(" down"));
    o = Observe();
    EXPECT_FALSE(o.connected);
    // The back end and its entry are still there with the link down, so their two flags stay and
    // offline is added to them.
    EXPECT_EQ(o.flags, Ras | Configured | Offline);
    EXPECT_EQ(o.name, "");
    // The back end is held program-wide, so it is taken away again at the end and does not outlast
    // the test.
    SetRemoteAccessBackend(nullptr);
}

} // namespace
} // namespace nettal::test
