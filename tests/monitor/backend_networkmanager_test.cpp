// The NetworkManager back end against a real D-Bus daemon with python3-dbusmock's
// NetworkManager template, named to the back end as the system bus; counters from a fake
// sysfs tree here, from a real interface in a network namespace in the kernel test.

#include "monitor/backends/backend_factory.h"
#include "monitor/backends/networkmanager/networkmanager_backend.h"
#include "monitor/ras/ras_error_codes.h"
#include "nm_fixture.h"
#include "platform/internet_state.h"
#include "support/monitor/backend_probes.h"
#include "support/store/store_fixture.h"

#include <QDBusObjectPath>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace nettal::test {
namespace {

// These tests fill a mocked NetworkManager with profiles, devices and active connections, then
// check what NetworkManagerBackend reports about them. The mock and the fake interface counters
// are the two inputs: a test changes one of them, and the backend's answers must follow. A change
// made through the mock reaches the backend over D-Bus with some delay, so the tests poll with
// WaitFor where they depend on one. Ids, byte counts and error codes are compared exactly. The
// expected byte counts rest on ntnm0 starting at 1000 received and 500 sent.
const QString Active = NmActive;
const QString Manager = NmManager;
const QString Device = NmDevice;
const QString ManagerPath = NmManagerPath;

// Seven connections are active in the mock but just three may be listed. The mock is filled before
// the backend is built, so the backend has to find these connections already there instead of
// learning of them through its own dialling.
TEST_F(NetworkManagerTest, EntriesAndTheConnectionsFoundUp)
{
    const QString office =
        mock.addProfile(QStringLiteral("Office"), QStringLiteral("u-office"), QStringLiteral("802-3-ethernet"));
    mock.addProfile(QStringLiteral("Home Wi-Fi"), QStringLiteral("u-home"), QStringLiteral("802-11-wireless"));
    const QString mobile = mock.addProfile(QStringLiteral("Mobile"), QStringLiteral("u-mobile"), QStringLiteral("gsm"));
    const QString tunnel =
        mock.addProfile(QStringLiteral("Tunnel"), QStringLiteral("u-wg"), QStringLiteral("wireguard"));
    const QString wwan = mock.addEthernetDevice(QStringLiteral("wwan0"), QStringLiteral("ntnm1"));
    const QString wg = mock.addEthernetDevice(QStringLiteral("wg0"), QStringLiteral("ntnm2"));
    setInterface("ntnm1", 8, 70, 80);
    setInterface("ntnm2", 9, 0, 0);
    // In NetworkManager's numbering 4 means "guessed not metered". The other devices get no such
    // property here, which is why their details read "unknown" further down.
    mock.addProperty(eth, Device, QStringLiteral("Metered"), 4u);
    mock.addActive(eth, office, QStringLiteral("1"), 2);
    mock.addActive(wwan, mobile, QStringLiteral("2"), 2);
    // The last argument is the state of the active connection: 1 is activating and 2 is activated.
    // This is the one line expected as Dialling, while the two created with 2 must be Connected.
    mock.addActive(wg, tunnel, QStringLiteral("3"), 1);
    // Active, but no lines of their own: the loopback, a VPN over the Office device without
    // the default route, another program's bridge, a port of a bridge.
    const QString loopback = mock.addProfile(QStringLiteral("lo"), QStringLiteral("u-lo"), QStringLiteral("loopback"));
    const QString vpn = mock.addProfile(QStringLiteral("Work VPN"), QStringLiteral("u-vpn"), QStringLiteral("vpn"));
    const QString bridge = mock.addProfile(QStringLiteral("docker0"), QStringLiteral("u-br"), QStringLiteral("bridge"));
    const QString port =
        mock.addProfile(QStringLiteral("Port"), QStringLiteral("u-port"), QStringLiteral("802-3-ethernet"));
    mock.addActive(mock.addEthernetDevice(QStringLiteral("lo"), QStringLiteral("lo")), loopback, QStringLiteral("4"),
                   2);
    const QString overOffice = mock.addActive(eth, vpn, QStringLiteral("5"), 2);
    // Default says whether the connection holds the default IPv4 route. Turned off, this VPN has
    // no claim to be a line beside Office, whose device it shares.
    mock.setProperty(overOffice, Active, QStringLiteral("Default"), false);
    const QString docker = mock.addActive(mock.addEthernetDevice(QStringLiteral("br"), QStringLiteral("ntnm3")), bridge,
                                          QStringLiteral("6"), 2);
    mock.setProperty(docker, Active, QStringLiteral("Default"), false);
    // 0x80 is NetworkManager's flag for an external activation, one that it found on the system
    // and did not start itself. It marks the bridge as another program's.
    mock.addProperty(docker, Active, QStringLiteral("StateFlags"), 0x80u);
    const QString ported = mock.addActive(mock.addEthernetDevice(QStringLiteral("p"), QStringLiteral("ntnm4")), port,
                                          QStringLiteral("7"), 2);
    // The value is wrapped as an object path because D-Bus keeps paths and strings as distinct
    // types. It names the bridge's active connection, so the bridge has to be added before its
    // port.
    mock.setProperty(ported, Active, QStringLiteral("Master"), QVariant::fromValue(QDBusObjectPath(docker)));

    NetworkManagerBackend backend(config());
    std::vector<std::string> names;
    ASSERT_EQ(backend.entries(names), 0);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Office", "Home Wi-Fi", "Mobile", "Tunnel", "Work VPN", "docker0", "Port"}))
        << "NetworkManager's loopback profile is no entry";
    DialCredentials credentials;
    // Leaving lo out of the list is not enough: asking for it by name must fail just as an unknown
    // entry does.
    EXPECT_EQ(backend.dialParams("lo", credentials), static_cast<int>(ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));

    const std::vector<BackendConnection> active = ConnectionsOf(backend);
    // Connections 4 to 7 are filtered out and 1 to 3 remain. The assertion stops the test here on
    // another count, because the code below indexes the list up to 2.
    ASSERT_EQ(active.size(), 3u);
    // One expected line of the list. The comparison goes by position, so it checks the order as
    // well as the values.
    struct Seen {
        const char* entry;
        const char* type;
        const char* device;
        LinkState state;
    };
    // The counted line with the preferred route out last (all have Default here: the first).
    const Seen expected[] = {{"Mobile", "modem", "ntnm1", LinkState::Connected},
                             {"Tunnel", "vpn", "ntnm2", LinkState::Dialling},
                             {"Office", "lan", "ntnm0", LinkState::Connected}};
    for (std::size_t i = 0; i < active.size(); ++i) {
        EXPECT_EQ(active[i].entryName, expected[i].entry);
        EXPECT_EQ(active[i].deviceType, expected[i].type) << expected[i].entry;
        EXPECT_EQ(active[i].deviceName, expected[i].device) << expected[i].entry;
        // Read as a signed number the id must still be positive, so it is neither zero nor has its
        // top bit set.
        EXPECT_GT(static_cast<std::int32_t>(active[i].id), 0);
        // Starts from a value that no row expects, so a call that returned 0 without writing the
        // state would be noticed.
        LinkState state = LinkState::Disconnected;
        ASSERT_EQ(backend.state(active[i].id, state), 0);
        EXPECT_EQ(state, expected[i].state) << expected[i].entry;
    }
    EXPECT_EQ(backend.connectionDetails(active[2].id), "Metered: no (guessed)");
    EXPECT_EQ(backend.connectionDetails(active[0].id), "Metered: unknown");
    // The tunnel's bytes also pass through ntnm0. Counting both lines would count the same traffic
    // twice, so the details name the line that does the counting.
    EXPECT_EQ(backend.connectionDetails(active[1].id),
              "Metered: unknown\nNot counted: its traffic is carried inside Office (ntnm0), which counts it");

    // Counted from the values when first seen, while traffic flows.
    EXPECT_EQ(StatisticsOf(backend, active[2].id).bytesRcvd, 0u);
    setInterface("ntnm0", 7, 4000, 900);
    // The start values are subtracted for each direction: 4000 - 1000 = 3000 received and 900 -
    // 500 = 400 sent.
    const LinkCounters c = StatisticsOf(backend, active[2].id);
    EXPECT_EQ(c.bytesRcvd, 3000u);
    EXPECT_EQ(c.bytesSent, 400u);
}

// Follows one entry through dialling, dialling again, hanging up and a second activation, to pin
// down how long an id stays valid and what it answers afterwards.
TEST_F(NetworkManagerTest, DialAndHangUp)
{
    offeredProfile(QStringLiteral("Office"), QStringLiteral("u-office"));
    NetworkManagerBackend backend(config());
    EXPECT_TRUE(ConnectionsOf(backend).empty());

    DialCredentials credentials;
    EXPECT_EQ(backend.dialParams("Office", credentials), 0);
    std::uint32_t id = 0;
    ASSERT_EQ(backend.dial("Office", {}, id), 0);
    EXPECT_GT(static_cast<std::int32_t>(id), 0);
    std::vector<BackendConnection> active = ConnectionsOf(backend);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].id, id);
    EXPECT_EQ(active[0].deviceName, "ntnm0");
    // The counters just before the activation are where it starts.
    setInterface("ntnm0", 7, 1100, 550);
    // 1100 - 1000 = 100. A start value taken only at this first reading would give 0 instead.
    EXPECT_EQ(StatisticsOf(backend, id).bytesRcvd, 100u);

    // Dialling what is up answers with it.
    std::uint32_t again = 0;
    ASSERT_EQ(backend.dial("Office", {}, again), 0);
    EXPECT_EQ(again, id);

    ASSERT_EQ(backend.hangUp(id), 0);
    // The end of the connection is waited for, since hangUp returning 0 does not promise that the
    // list is already empty.
    EXPECT_TRUE(WaitFor([&] { return ConnectionsOf(backend).empty(); }));
    LinkState state = LinkState::Connected;
    // An ended connection's id still answers without an error and reports Disconnected, so a
    // caller that polls it learns of the end.
    ASSERT_EQ(backend.state(id, state), 0);
    EXPECT_EQ(state, LinkState::Disconnected);

    // A new activation is a new connection, even where NetworkManager uses the object again.
    std::uint32_t second = 0;
    ASSERT_EQ(backend.dial("Office", {}, second), 0);
    EXPECT_NE(second, id);
    // The old id must be refused while the second activation is up. Otherwise a caller holding a
    // stale id could take down a connection that it did not dial.
    EXPECT_EQ(backend.hangUp(id), static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE));
}

// Each case swaps the mock's activation code and dials the same entry through one backend, so a
// reason left over from an earlier failure would show up as a wrong code in a later case.
TEST_F(NetworkManagerTest, AFailedDialTellsWhy)
{
    using namespace ras;
    offeredProfile(QStringLiteral("Office"), QStringLiteral("u-office"));
    // The activation starts and then fails: the device's reason, then the connection's.
    const auto failing = [](unsigned deviceReason, unsigned activeReason) {
        // Builds the Python code that the mock runs for an activation. The call itself succeeds
        // and returns the path, and the failure arrives only as signals. The first arg() fills
        // both places of %1: with 0 the code reads "if 0:" and no device signal is sent, with 23
        // the device goes from state 100 (activated) to 120 (failed) for reason 23. The device
        // signal comes first because the connection's reason 3 says no more than that the device
        // was disconnected.
        return QStringLiteral(
                   "p = self.activate_connection(self, args[0], args[1], args[2])\n"
                   "o = objects[p]\n"
                   "o.Set('org.freedesktop.NetworkManager.Connection.Active', 'State', dbus.UInt32(4))\n"
                   "if %1:\n"
                   "    objects[args[1]].EmitSignal('org.freedesktop.NetworkManager.Device', 'StateChanged', 'uuu',"
                   " [dbus.UInt32(120), dbus.UInt32(100), dbus.UInt32(%1)])\n"
                   "o.EmitSignal('org.freedesktop.NetworkManager.Connection.Active', 'StateChanged', 'uu',"
                   " [dbus.UInt32(4), dbus.UInt32(%2)])\n"
                   "ret = p\n")
            .arg(deviceReason)
            .arg(activeReason);
    };
    // One way for an activation to fail: the mock code that causes it and the error that dial must
    // return. The last two cases raise a D-Bus error from the call itself, so no activation object
    // exists and the error's name has to be translated.
    struct Case {
        const char* what;
        QString code;
        DWORD expected;
    };
    const Case cases[] = {
        {"no secrets", failing(0, 9), ERROR_INTERACTIVE_MODE},
        {"login failed", failing(0, 10), ERROR_AUTHENTICATION_FAILURE},
        {"time-out", failing(0, 6), ERROR_REQUEST_TIMEOUT},
        {"device removed", failing(0, 14), ERROR_DEVICE_DOES_NOT_EXIST},
        {"service failed", failing(0, 8), ERROR_BACKEND_FAILURE},
        {"modem busy", failing(23, 3), ERROR_LINE_BUSY},
        {"no carrier", failing(25, 3), ERROR_NO_CARRIER},
        {"polkit refused",
         QStringLiteral("raise dbus.exceptions.DBusException('Not authorized to control networking.',"
                        " name='org.freedesktop.NetworkManager.PermissionDenied')"),
         ERROR_PERMISSION_DENIED},
        {"profile gone",
         QStringLiteral(
             "raise dbus.exceptions.DBusException('gone', name='org.freedesktop.NetworkManager.UnknownConnection')"),
         ERROR_CANNOT_FIND_PHONEBOOK_ENTRY},
    };
    NetworkManagerBackend backend(config());
    for (const Case& k : cases) {
        mock.replaceActivate(k.code);
        // A value other than 0, so the check below proves that a failed dial clears the id.
        std::uint32_t id = 7;
        EXPECT_EQ(backend.dial("Office", {}, id), static_cast<int>(k.expected)) << k.what;
        EXPECT_EQ(id, 0u) << k.what;
    }
    std::uint32_t id = 0;
    EXPECT_EQ(backend.dial("Nowhere", {}, id), static_cast<int>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));

    // An activation that never ends is given up after the time limit and taken down.
    mock.replaceActivate(
        QStringLiteral("p = self.activate_connection(self, args[0], args[1], args[2])\n"
                       "objects[p].Set('org.freedesktop.NetworkManager.Connection.Active', 'State', dbus.UInt32(1))\n"
                       "ret = p\n"));
    // A second backend with the limit cut to 400, so that the test need not sit through the usual
    // one. The mock leaves the activation in state 1, so neither success nor failure ever ends the
    // wait.
    NetworkManagerBackend impatient(config(400));
    EXPECT_EQ(impatient.dial("Office", {}, id), static_cast<int>(ERROR_REQUEST_TIMEOUT));
    const QDBusMessage calls = mock.call(ManagerPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                                         QStringLiteral("GetMethodCalls"), {QStringLiteral("DeactivateConnection")});
    EXPECT_FALSE(calls.arguments().isEmpty());
}

// The service's absence alone must not end a connection, because the interface can carry on
// without it. The connection ends only once the interface has gone as well.
TEST_F(NetworkManagerTest, NetworkManagerLeavingAndComingBackEndsNoConnection)
{
    const QString office =
        mock.addProfile(QStringLiteral("Office"), QStringLiteral("u-office"), QStringLiteral("802-3-ethernet"));
    mock.addProperty(eth, Device, QStringLiteral("Metered"), 1u);
    mock.addActive(eth, office, QStringLiteral("0"), 2);
    NetworkManagerBackend backend(config());
    ASSERT_EQ(ConnectionsOf(backend).size(), 1u);
    const std::uint32_t id = ConnectionsOf(backend)[0].id;
    EXPECT_EQ(backend.connectionDetails(id), "Metered: yes");
    setInterface("ntnm0", 7, 1300, 500);
    EXPECT_EQ(StatisticsOf(backend, id).bytesRcvd, 300u);

    mock.stopNetworkManager();
    // Gone for a while: the connection runs on and keeps counting.
    for (int poll = 0; poll < 20; ++poll) {
        // Polled 20 times with 10 ms between, so a connection dropped a little after the service's
        // departure is caught too, not just one dropped at once.
        const std::vector<BackendConnection> active = ConnectionsOf(backend);
        ASSERT_EQ(active.size(), 1u) << "poll " << poll;
        EXPECT_EQ(active[0].id, id);
        LinkState state = LinkState::Disconnected;
        ASSERT_EQ(backend.state(id, state), 0);
        EXPECT_EQ(state, LinkState::Connected);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    setInterface("ntnm0", 7, 1600, 500);
    // 1600 - 1000 = 600, counted while the service is away: the counters come from the interface
    // and need no answer from NetworkManager.
    EXPECT_EQ(StatisticsOf(backend, id).bytesRcvd, 600u);

    // Back, with the connection taken over on a new object: the same connection.
    ASSERT_TRUE(mock.startNetworkManager());
    const QString eth2 = mock.addEthernetDevice(QStringLiteral("eth0"), QStringLiteral("ntnm0"));
    // Metered is now 2 (no), where it was 1 (yes) before the stop. The changed text is what proves
    // that the backend has read the new objects and is not repeating what it remembered.
    mock.addProperty(eth2, Device, QStringLiteral("Metered"), 2u);
    const QString office2 =
        mock.addProfile(QStringLiteral("Office"), QStringLiteral("u-office"), QStringLiteral("802-3-ethernet"));
    // The object path differs from the earlier one, while the profile's uuid and the interface
    // name are the same. The id has to survive the change of path.
    mock.addActive(eth2, office2, QStringLiteral("5"), 2);
    ASSERT_TRUE(WaitFor([&] {
        return ConnectionsOf(backend).size() == 1 && backend.connectionDetails(id) == "Metered: no";
    })) << "not read again";
    ASSERT_EQ(ConnectionsOf(backend).size(), 1u);
    EXPECT_EQ(ConnectionsOf(backend)[0].id, id);
    // Still 600, because the start value of 1000 is kept. Taking a new one on the service's return
    // would drop the count to 0.
    EXPECT_EQ(StatisticsOf(backend, id).bytesRcvd, 600u);

    // Gone again, and the interface with it: that connection has ended.
    mock.stopNetworkManager();
    // Takes away the interface's sysfs directory, which was the remaining sign that the connection
    // was alive.
    QDir(sys() + QStringLiteral("/ntnm0")).removeRecursively();
    EXPECT_TRUE(WaitFor([&] { return ConnectionsOf(backend).empty(); }));
    std::uint32_t dialled = 0;
    // With no service to ask, dial reports that the service is unavailable, not that the entry is
    // unknown.
    EXPECT_EQ(backend.dial("Office", {}, dialled), static_cast<int>(ras::ERROR_RASMAN_CANNOT_INITIALIZE));
}

// Walks one backend through no primary connection, a LAN, a modem, networking disabled and the
// service gone. The flags are compared as whole values where possible, so a bit left over from the
// previous step fails the test.
TEST_F(NetworkManagerTest, TheInternetStateFlags)
{
    QMap<QString, QVariantMap> proxied;
    // Method 1 is NetworkManager's automatic proxy setting. Only the Office profile carries it, so
    // the proxy flag should come and go with Office.
    proxied[QStringLiteral("proxy")].insert(QStringLiteral("method"), 1);
    const QString office = mock.addProfile(QStringLiteral("Office"), QStringLiteral("u-office"),
                                           QStringLiteral("802-3-ethernet"), proxied);
    const QString mobile = mock.addProfile(QStringLiteral("Mobile"), QStringLiteral("u-mobile"), QStringLiteral("gsm"));
    const QString wwan = mock.addEthernetDevice(QStringLiteral("wwan0"), QStringLiteral("ntnm1"));
    // The path "/" is how NetworkManager says that there is no primary connection.
    mock.addProperty(ManagerPath, Manager, QStringLiteral("PrimaryConnection"),
                     QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))));
    NetworkManagerBackend backend(config());
    InternetConnectedState* state = backend.internetState();
    ASSERT_NE(state, nullptr);
    // Proxy variables inherited from the machine running the tests could set the proxy flag by
    // themselves, so they are removed before the first question.
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("https_proxy");
    qunsetenv("HTTPS_PROXY");

    // Asks both ways: flags and name come from the extended call, the returned answer from the
    // plain one, whose own flags are dropped.
    const auto ask = [&](std::uint32_t& flags, std::string& name) {
        state->InternetGetConnectedStateExA(flags, name);
        std::uint32_t plain = 0;
        return state->InternetGetConnectedState(plain);
    };
    std::uint32_t flags = 0;
    std::string name;
    // Up globally, but no primary connection yet.
    EXPECT_TRUE(ask(flags, name));
    EXPECT_EQ(flags, INTERNET_RAS_INSTALLED | INTERNET_CONNECTION_CONFIGURED);
    EXPECT_EQ(name, "");

    const QString up = mock.addActive(eth, office, QStringLiteral("1"), 2);
    mock.setProperty(ManagerPath, Manager, QStringLiteral("PrimaryConnection"),
                     QVariant::fromValue(QDBusObjectPath(up)));
    ASSERT_TRUE(WaitFor([&] { return ask(flags, name) && name == "Office"; }));
    EXPECT_EQ(flags,
              INTERNET_RAS_INSTALLED | INTERNET_CONNECTION_CONFIGURED | INTERNET_CONNECTION_LAN
                  | INTERNET_CONNECTION_PROXY);

    // A modem line that is being dialled; then it is the primary one.
    const QString dialling = mock.addActive(wwan, mobile, QStringLiteral("2"), 1);
    // The comma runs ask first to refresh flags and discards its answer, so the wait ends on the
    // busy bit alone.
    ASSERT_TRUE(WaitFor([&] { return ask(flags, name), (flags & INTERNET_CONNECTION_MODEM_BUSY) != 0; }));
    // The state is changed before the primary connection. The wait below ends on the name, so by
    // then the busy bit must already be gone for the exact comparison to hold.
    mock.setProperty(dialling, Active, QStringLiteral("State"), 2u);
    mock.setProperty(ManagerPath, Manager, QStringLiteral("PrimaryConnection"),
                     QVariant::fromValue(QDBusObjectPath(dialling)));
    ASSERT_TRUE(WaitFor([&] { return ask(flags, name), name == "Mobile"; }));
    EXPECT_EQ(flags, INTERNET_RAS_INSTALLED | INTERNET_CONNECTION_CONFIGURED | INTERNET_CONNECTION_MODEM);

    // Networking switched off: asleep, offline, not connected.
    mock.call(ManagerPath, Manager, QStringLiteral("Enable"), {false});
    // ask stands on the left of && so that flags is refreshed before the offline bit is tested.
    ASSERT_TRUE(WaitFor([&] { return !ask(flags, name) && (flags & INTERNET_CONNECTION_OFFLINE) != 0; }));

    // NetworkManager gone: nothing is known to be connected, no service.
    mock.stopNetworkManager();
    // Even the installed and configured bits must go, although both were set at the start with no
    // primary connection.
    ASSERT_TRUE(WaitFor([&] { return !ask(flags, name) && flags == 0; }));
}

// Goes through the factory instead of building the backend directly. The paths lead it to the
// mock's bus and the fake sysfs tree in place of the machine's own.
TEST_F(NetworkManagerTest, AutoChoosesNetworkManagerWhenItHasAnOwner)
{
    BackendSystemPaths paths;
    paths.systemBusAddress = mock.address().toStdString();
    paths.sysClassNet = sys().toStdString();
    QString error;
    std::unique_ptr<RemoteAccessBackend> chosen = CreateRemoteAccessBackend(folder(), error, paths);
    ASSERT_TRUE(chosen) << error.toStdString();
    EXPECT_EQ(chosen->name(), "networkmanager");
    // The first backend is released before its service is stopped, so the second half tests the
    // factory alone.
    chosen.reset();

    // Named but gone: it says so.
    mock.stopNetworkManager();
    writeIni("[RemoteAccess]\r\nBackend=NetworkManager\r\n");
    // A back end chosen by name is not replaced by another when it cannot run: the factory returns
    // null and puts the reason in error.
    EXPECT_FALSE(CreateRemoteAccessBackend(folder(), error, paths));
    EXPECT_TRUE(error.contains(QLatin1String("NetworkManager does not run"))) << error.toStdString();
}

} // namespace
} // namespace nettal::test
