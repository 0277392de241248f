// The NetworkManager back end under the real shim and poll, as a user meets it: a tunnel over
// the Ethernet line, an adapter unplugged while NetworkManager still lists it, a service that
// hangs, profiles of the same name and long names, a LAN beside the line out.

#include "monitor/backends/networkmanager/networkmanager_backend.h"
#include "monitor/poll.h"
#include "monitor/ras/ras_error_codes.h"
#include "monitor/ras_layer.h"
#include "monitor/remote_access_state.h"
#include "monitor_fixture.h"
#include "nm_fixture.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "support/monitor/backend_probes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace nettal::test {
namespace {

class NetworkManagerLines : public NetworkManagerTest {
protected:
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        if (IsSkipped())
            return;
        SetMonitorUi(&ui);
        remoteAccess().RasConnections.assign(2, ras::RASCONNA{});
    }
    void TearDown() override
    {
        SetRemoteAccessBackend(nullptr);
        NetworkManagerTest::TearDown();
    }
    NetworkManagerBackend& install(const NetworkManagerConfig& c)
    {
        auto backend = std::make_unique<NetworkManagerBackend>(c);
        NetworkManagerBackend& installed = *backend;
        SetRemoteAccessBackend(std::move(backend));
        ResetPollState();
        store().MonitorState.MonitoringActive = true;
        store().MonitorState.FirstPoll = false; // no question: counting from the first poll
        return installed;
    }
    static std::int64_t countedRcvd()
    {
        return static_cast<std::int64_t>(store().MonitorState.RecordedRcvd().toDouble());
    }
    static std::int64_t countedSent()
    {
        return static_cast<std::int64_t>(store().MonitorState.RecordedSent().toDouble());
    }
    // The entry the window shows: the connection the last pass handled last.
    std::string shown() const
    {
        const qsizetype at = ui.calls.lastIndexOf(QRegularExpression(QStringLiteral("SetActiveConnection.*")));
        if (at < 0)
            return {};
        const int index = ui.calls.at(at).mid(20).chopped(1).toInt();
        return remoteAccess().RasConnections.at(static_cast<std::size_t>(index)).szEntryName;
    }
    bool monitoringStopped() const { return ui.count(QStringLiteral("ToggleMonitoringActive(false)")) > 0; }

    RecordingMonitorUi ui;
};

TEST_F(NetworkManagerLines, ATunnelOverEthernetIsCountedOnce)
{
    const QString office =
        mock.addProfile(QStringLiteral("Office"), QStringLiteral("u-office"), QStringLiteral("802-3-ethernet"));
    const QString overOffice = mock.addActive(eth, office, QStringLiteral("1"), 2);
    // The full tunnel holds NetworkManager's default; the Ethernet line keeps its kernel route.
    mock.setProperty(overOffice, NmActive, QStringLiteral("Default"), false);
    const QString wg = mock.addEthernetDevice(QStringLiteral("wg0"), QStringLiteral("ntnm5"));
    setInterface("ntnm5", 9, 0, 0);
    const QString vpn =
        mock.addProfile(QStringLiteral("Work VPN"), QStringLiteral("u-wg"), QStringLiteral("wireguard"));
    mock.addActive(wg, vpn, QStringLiteral("2"), 2);
    setRoutes({{"ntnm0", 100}, {"ntnm5", 50}});
    install(config());

    std::uint64_t ethRx = 1000, ethTx = 500, wgRx = 0, wgTx = 0;
    timUpdateStats_Timer();
    ASSERT_EQ(remoteAccess().RasConnections.size() >= 2, true);
    for (int step = 0; step < 5; ++step) {
        // The tunnel's bytes, and the same again with its overhead on the line under it.
        wgRx += 10000;
        wgTx += 2000;
        ethRx += 10600 + 300;
        ethTx += 2150;
        setInterface("ntnm5", 9, wgRx, wgTx);
        setInterface("ntnm0", 7, ethRx, ethTx);
        timUpdateStats_Timer();
    }
    EXPECT_EQ(countedRcvd(), static_cast<std::int64_t>(ethRx - 1000));
    EXPECT_EQ(countedSent(), static_cast<std::int64_t>(ethTx - 500));
    EXPECT_EQ(shown(), "Office");
    std::vector<BackendConnection> listed;
    ASSERT_EQ(GetRemoteAccessBackend()->connections(listed), 0);
    ASSERT_EQ(listed.size(), 2u); // the tunnel is listed too
    EXPECT_NE(GetRemoteAccessBackend()->connectionDetails(listed[0].id).find("Not counted"), std::string::npos);

    // The line loses its route out: the tunnel is the only one, and counts instead of it.
    setRoutes({{"ntnm5", 50}});
    timUpdateStats_Timer();
    const std::int64_t before = countedRcvd();
    wgRx += 5000;
    ethRx += 5300;
    setInterface("ntnm5", 9, wgRx, wgTx);
    setInterface("ntnm0", 7, ethRx, ethTx);
    timUpdateStats_Timer();
    EXPECT_EQ(countedRcvd() - before, 5000);
    EXPECT_EQ(shown(), "Work VPN");
    EXPECT_FALSE(monitoringStopped());
    EXPECT_TRUE(boxes.shown.empty());
}

// An ipvlan profile with a default route of its own, preferred over the Ethernet line's, on an
// interface whose lower link is that line's: every byte it carries crosses the line again. The
// kernel's link graph (lower_ntnm0), not the profile's type, makes it stand still.
TEST_F(NetworkManagerLines, AStackedProfileIsCountedOnceByTheLineItRidesOn)
{
    const QString office =
        mock.addProfile(QStringLiteral("Office"), QStringLiteral("u-office"), QStringLiteral("802-3-ethernet"));
    mock.addActive(eth, office, QStringLiteral("1"), 2);
    const QString ipvlanDevice = mock.addEthernetDevice(QStringLiteral("ipvl0"), QStringLiteral("ntnm6"));
    setInterface("ntnm6", 11, 0, 0);
    ASSERT_EQ(::symlink("../ntnm0", (sys() + QStringLiteral("/ntnm6/lower_ntnm0")).toLocal8Bit().constData()), 0);
    const QString stacked =
        mock.addProfile(QStringLiteral("Stacked"), QStringLiteral("u-ipvlan"), QStringLiteral("ipvlan"));
    mock.addActive(ipvlanDevice, stacked, QStringLiteral("2"), 2);
    setRoutes({{"ntnm0", 100}, {"ntnm6", 50}});
    install(config());

    std::uint64_t ethRx = 1000, ethTx = 500, ipvlanRx = 0, ipvlanTx = 0;
    timUpdateStats_Timer();
    for (int step = 0; step < 5; ++step) {
        ipvlanRx += 10000;
        ipvlanTx += 2000;
        ethRx += 10000;
        ethTx += 2000;
        setInterface("ntnm6", 11, ipvlanRx, ipvlanTx);
        setInterface("ntnm0", 7, ethRx, ethTx);
        timUpdateStats_Timer();
    }
    EXPECT_EQ(countedRcvd(), static_cast<std::int64_t>(ethRx - 1000)) << "the stacked line was counted too";
    EXPECT_EQ(countedSent(), static_cast<std::int64_t>(ethTx - 500));
    std::cout << "[ stacked ] NetworkManager ipvlan profile over eth0: " << ethRx - 1000 << " bytes received, "
              << countedRcvd() << " counted" << std::endl;
}

TEST_F(NetworkManagerLines, AnUnplugNoticedLateNeverStopsMonitoring)
{
    const QString office =
        mock.addProfile(QStringLiteral("Office"), QStringLiteral("u-office"), QStringLiteral("802-3-ethernet"));
    const QString home =
        mock.addProfile(QStringLiteral("Home"), QStringLiteral("u-home"), QStringLiteral("802-11-wireless"));
    const QString wlan = mock.addEthernetDevice(QStringLiteral("wlan0"), QStringLiteral("ntnm1"));
    setInterface("ntnm1", 8, 0, 0);
    mock.addActive(wlan, home, QStringLiteral("home"), 2);
    QString plugged = mock.addActive(eth, office, QStringLiteral("u0"), 2);
    setInterface("ntnm0", 7, 0, 0);
    install(config());

    std::atomic<int> polls{0};
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        timUpdateStats_Timer();
        ++polls;
    });
    poller.start(100);
    // The adapter's side, on a thread of its own against the polls: unplugged, noticed by
    // NetworkManager 50 ms later, plugged in again with a new index.
    std::atomic<bool> done{false};
    std::uint64_t carried = 0, homeRx = 0;
    std::thread adapter([&] {
        const auto waitPolls = [&](int n) {
            const int until = polls.load() + n;
            while (polls.load() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
        for (int unplug = 0; unplug < 50; ++unplug) {
            waitPolls(2); // seen, counting from its start
            const std::uint64_t bytes = 1000 + 37 * static_cast<std::uint64_t>(unplug);
            setInterface("ntnm0", 7 + 10 * unplug, bytes, 100);
            homeRx += 100;
            setInterface("ntnm1", 8, homeRx, 0);
            carried += bytes;
            waitPolls(2); // read
            removeInterface("ntnm0");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            mock.removeActive(eth, plugged);
            setInterface("ntnm0", 17 + 10 * unplug, 0, 0);
            plugged = mock.addActive(eth, office, QStringLiteral("u%1").arg(unplug + 1), 2);
        }
        waitPolls(2);
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    adapter.join();
    poller.stop();

    EXPECT_TRUE(store().MonitorState.MonitoringActive);
    EXPECT_FALSE(monitoringStopped());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
    // Each unplugged connection keeps what it had counted, and the other line counts on.
    EXPECT_EQ(countedRcvd(), static_cast<std::int64_t>(carried + homeRx));
}

// The event loop's longest pause while fn's calls run, measured by a 5 ms heartbeat.
template <class Work>
qint64 LongestPause(int forMs, Work work)
{
    QElapsedTimer clock, since;
    clock.start();
    since.start();
    qint64 longest = 0;
    QTimer heartbeat;
    // A stalled loop cannot run the heartbeat, so the stall shows as a long gap when the next beat
    // comes.
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { longest = std::max(longest, since.restart()); });
    heartbeat.start(5);
    // Queued rather than called, so that the work runs inside loop.exec() with the heartbeat
    // ticking.
    QTimer::singleShot(0, work);
    QEventLoop loop;
    QTimer::singleShot(forMs, &loop, &QEventLoop::quit);
    loop.exec();
    return longest;
}

TEST_F(NetworkManagerLines, AHungServiceKeepsTheWindowAnsweringWhileCallsTimeOut)
{
    const QString office = offeredProfile(QStringLiteral("Office"), QStringLiteral("u-office"));
    const QString wlan = mock.addEthernetDevice(QStringLiteral("wlan0"), QStringLiteral("ntnm1"));
    setInterface("ntnm1", 8, 0, 0);
    offeredProfile(QStringLiteral("Home"), QStringLiteral("u-home"), wlan);
    mock.addActive(eth, office, QStringLiteral("1"), 2);
    NetworkManagerConfig c = config(1500);
    // The dial starts at once and times out after about 1 s; the hang-up starts at 2 s and times
    // out at about 3 s. The two do not overlap, and both fit in the 3.5 s measured.
    c.callTimeLimitMs = 1000;
    install(c);
    // Sets the starting point while the service still answers.
    timUpdateStats_Timer();

    mock.freeze();
    QTimer poller;
    int polls = 0;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        timUpdateStats_Timer();
        ++polls;
    });
    poller.start(100);
    // The interface's counters can move while the service is frozen: from 1000 to 9000 received,
    // the 8000 expected below.
    QTimer::singleShot(300, [&] { setInterface("ntnm0", 7, 9000, 700); });
    QTimer::singleShot(2000, [] { HangUp(); });
    const qint64 longest = LongestPause(3500, [] { DialIn(QStringLiteral("Home")); });
    poller.stop();
    mock.thaw();

    // (A call waiting on the window's thread would stand it still for 1 s or more.)
    EXPECT_LT(longest, 600) << "the event loop stood still";
    // One pass per 100 ms gives about 35 in 3.5 s; 20 leaves room for a slow machine.
    EXPECT_GE(polls, 20);
    // The other connection was counted on meanwhile; both calls ended in the time-out.
    EXPECT_EQ(countedRcvd(), 8000);
    EXPECT_TRUE(boxes.anyContains(QStringLiteral("RasDial failed with 638"))) << boxes.shown.size();
    EXPECT_TRUE(boxes.anyContains(QStringLiteral("RasHangUp failed with 638")));
}

TEST_F(NetworkManagerLines, AStartWithAHungServiceSaysSoAtOnceAndListsTheProfilesWhenItAnswers)
{
    mock.addProfile(QStringLiteral("Office"), QStringLiteral("u-office"), QStringLiteral("802-3-ethernet"));
    // Frozen before the back end exists, so that its first read already goes unanswered.
    mock.freeze();
    NetworkManagerConfig c = config();
    c.callTimeLimitMs = 1000;
    c.firstReadWaitMs = 300;
    NetworkManagerBackend backend(c);
    QElapsedTimer waited;
    waited.start();
    std::vector<std::string> names;
    EXPECT_EQ(backend.entries(names), static_cast<int>(ras::ERROR_REQUEST_TIMEOUT));
    // Less than the 1000 ms limit of a call, so the answer came from the shorter wait of 300 ms
    // for the first read.
    EXPECT_LT(waited.elapsed(), 1000);
    EXPECT_EQ(backend.entries(names), 0) << "said once";
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(ConnectionsOf(backend).empty());
    mock.thaw();
    // Code 0 already came with an empty list above, so the names have to be waited for as well.
    EXPECT_TRUE(WaitFor([&] { return backend.entries(names) == 0 && names == std::vector<std::string>{"Office"}; }));
}

TEST_F(NetworkManagerLines, ProfilesOfOneNameAndLongNamesEachDialTheirOwn)
{
    // Further profiles get adapters of their own, because a device holds one connection at a time
    // and the dialled ones must be up together.
    const QString eth1 = mock.addEthernetDevice(QStringLiteral("eth1"), QStringLiteral("ntnm1"));
    setInterface("ntnm1", 8, 0, 0);
    const QString eth2 = mock.addEthernetDevice(QStringLiteral("eth2"), QStringLiteral("ntnm2"));
    setInterface("ntnm2", 9, 0, 0);
    const QString first = offeredProfile(QStringLiteral("Office"), QStringLiteral("aaaaaaaa-1"));
    const QString second = offeredProfile(QStringLiteral("Office"), QStringLiteral("bbbbbbbb-2"), eth1);
    // 100 + 68 + 2 + 134 = 304 bytes, the one letter outside ASCII taking two. Within 256 bytes,
    // three of them for the ellipsis, at most 253 bytes of the name remain.
    const std::string longName = std::string(100, 'x') + std::string(68, 'y') + "\xC3\xA4" + std::string(134, 'z');
    ASSERT_EQ(longName.size(), 304u);
    const QString longest = offeredProfile(QString::fromStdString(longName), QStringLiteral("cccccccc-3"), eth2);
    install(config());

    QStringList names;
    ASSERT_EQ(RasGetAllEntries(names), 3);
    ASSERT_EQ(names.size(), 3);
    // Profiles that share a name are told apart by the first eight characters of their id.
    EXPECT_EQ(names.at(0), QStringLiteral("Office [aaaaaaaa]"));
    EXPECT_EQ(names.at(1), QStringLiteral("Office [bbbbbbbb]"));
    const QByteArray shortened = names.at(2).toUtf8();
    EXPECT_LE(shortened.size(), 256);
    EXPECT_TRUE(shortened.endsWith("\xE2\x80\xA6"));
    EXPECT_TRUE(longName.starts_with(shortened.chopped(3).toStdString()));

    struct Case {
        int entry;
        QString profile;
    };
    // The second Office is dialled first: a dial that simply took the first profile of that name
    // would bring up the wrong one and fail here.
    for (const Case& k : {Case{1, second}, Case{0, first}, Case{2, longest}}) {
        DialIn(names.at(k.entry));
        EXPECT_TRUE(activeProfiles().contains(k.profile)) << names.at(k.entry).toStdString();
    }
    EXPECT_TRUE(boxes.shown.empty());
    std::vector<BackendConnection> up;
    ASSERT_EQ(GetRemoteAccessBackend()->connections(up), 0);
    bool longOneUp = false;
    for (const BackendConnection& c : up) {
        if (c.entryName != shortened.toStdString())
            continue;
        longOneUp = true;
        // The list carries the shortened name, while the details still give the full 304 bytes.
        EXPECT_NE(GetRemoteAccessBackend()->connectionDetails(c.id).find("Name: " + longName), std::string::npos);
    }
    EXPECT_TRUE(longOneUp);

    // Renamed, removed and added: the list follows; the name listed before still dials its profile.
    QMap<QString, QVariantMap> renamed;
    renamed[QStringLiteral("connection")].insert(QStringLiteral("id"), QStringLiteral("Lab"));
    mock.call(second, NmProfile, QStringLiteral("Update"), {QVariant::fromValue(renamed)});
    mock.call(longest, NmProfile, QStringLiteral("Delete"));
    offeredProfile(QStringLiteral("Garden"), QStringLiteral("dddddddd-4"), eth2);
    // The list is read again until the changes have reached the back end. With one Office left its
    // suffix goes, and Garden uses the adapter of the deleted profile.
    ASSERT_TRUE(WaitFor([&] {
        return RasGetAllEntries(names) == 3
            && names == QStringList{QStringLiteral("Office"), QStringLiteral("Lab"), QStringLiteral("Garden")};
    })) << names.join(QLatin1Char('|')).toStdString();
    // (The renamed profile is up from before: the dial answers with its connection.)
    std::uint32_t id = 0;
    EXPECT_EQ(GetRemoteAccessBackend()->dial("Office [bbbbbbbb]", {}, id), 0);
    ASSERT_EQ(GetRemoteAccessBackend()->connections(up), 0);
    const auto lab =
        std::find_if(up.begin(), up.end(), [](const BackendConnection& c) { return c.entryName == "Lab"; });
    // ASSERT, because the iterator is dereferenced next.
    ASSERT_NE(lab, up.end());
    EXPECT_EQ(id, lab->id);
}

// A line without a route out (a bridge to the LAN) is no connection: its traffic and its time
// are not counted, it is not the active connection, also while it is the only line up. Once it
// gets a route out it is a connection from then on.
TEST_F(NetworkManagerLines, ALanOnlyLineIsNotOnline)
{
    const QString lab = mock.addProfile(QStringLiteral("Lab"), QStringLiteral("u-lab"), QStringLiteral("bridge"));
    const QString bridge = mock.addEthernetDevice(QStringLiteral("br0"), QStringLiteral("ntnm1"));
    setInterface("ntnm1", 8, 100, 100);
    const QString labActive = mock.addActive(bridge, lab, QStringLiteral("2"), 2);
    mock.setProperty(labActive, NmActive, QStringLiteral("Default"), false);
    install(config());
    std::uint64_t rx = 100;
    for (int i = 0; i < 4; ++i) {
        rx += 5000;
        setInterface("ntnm1", 8, rx, 100);
        clock.advanceMs(5000);
        timUpdateStats_Timer();
    }
    EXPECT_EQ(countedRcvd(), 0);
    EXPECT_EQ(store().MonitorState.RecordedDuration().truncated(), 0);
    EXPECT_FALSE(store().MonitorState.ConnectionActive);
    EXPECT_EQ(shown(), "");
    std::vector<BackendConnection> up;
    ASSERT_EQ(GetRemoteAccessBackend()->connections(up), 0);
    EXPECT_TRUE(up.empty());

    // A route out: a connection from now, what it carried as a LAN left out.
    setRoutes({{"ntnm1", 100}});
    timUpdateStats_Timer();
    EXPECT_EQ(shown(), "Lab");
    rx += 700;
    setInterface("ntnm1", 8, rx, 100);
    clock.advanceMs(1000);
    timUpdateStats_Timer();
    EXPECT_EQ(countedRcvd(), 700);
    // The time since the route came, and the moment between its counting start and its poll.
    EXPECT_NEAR(static_cast<double>(store().MonitorState.RecordedDuration().truncated()), 1000.0, 50.0);
    EXPECT_TRUE(boxes.shown.empty());
}

// A second line dialled here, as NetworkManager brings it up: activating first, its route out
// only in the kernel's table (NetworkManager marks one connection default) and there only as the
// activation ends. It is the connection the dial returned, counted from the dial: also what it
// carried while activating (the address announced).
TEST_F(NetworkManagerLines, ASecondLineDialledHereCountsFromItsDialWhenItsRouteComesLast)
{
    const QString office =
        mock.addProfile(QStringLiteral("Office"), QStringLiteral("u-office"), QStringLiteral("802-3-ethernet"));
    mock.addActive(eth, office, QStringLiteral("1"), 2);
    const QString backup = mock.addEthernetDevice(QStringLiteral("eth1"), QStringLiteral("ntnm1"));
    setInterface("ntnm1", 8, 100, 100);
    offeredProfile(QStringLiteral("Backup"), QStringLiteral("u-backup"), backup);
    mock.replaceActivate(
        QStringLiteral("p = self.activate_connection(self, args[0], args[1], args[2])\n"
                       "objects[p].Set('org.freedesktop.NetworkManager.Connection.Active', 'State', dbus.UInt32(1))\n"
                       "objects[p].Set('org.freedesktop.NetworkManager.Connection.Active', 'Default', False)\n"
                       "ret = p\n"));
    setRoutes({{"ntnm0", 100}});
    install(config());
    timUpdateStats_Timer();
    QTimer::singleShot(400, [&] {
        setInterface("ntnm1", 8, 100, 142);
        setRoutes({{"ntnm0", 100}, {"ntnm1", 600}});
        const QDBusMessage reply = mock.call(NmManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                             QStringLiteral("Get"), {NmManager, QStringLiteral("ActiveConnections")});
        const QVariant v = qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
        mock.setProperty(qdbus_cast<QList<QDBusObjectPath>>(v).last().path(), NmActive, QStringLiteral("State"), 2u);
    });
    DialIn(QStringLiteral("Backup"));
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
    setInterface("ntnm1", 8, 100, 1142);
    timUpdateStats_Timer();
    std::vector<BackendConnection> up;
    ASSERT_EQ(GetRemoteAccessBackend()->connections(up), 0);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(countedSent(), 1042);
}

TEST_F(NetworkManagerLines, HangUpEndsTheLineOutNotTheLanAndMeteredChangesAreFollowed)
{
    const QString office =
        mock.addProfile(QStringLiteral("Office"), QStringLiteral("u-office"), QStringLiteral("802-3-ethernet"));
    const QString lab =
        mock.addProfile(QStringLiteral("Lab"), QStringLiteral("u-lab"), QStringLiteral("802-3-ethernet"));
    const QString lan = mock.addEthernetDevice(QStringLiteral("eth1"), QStringLiteral("ntnm1"));
    setInterface("ntnm1", 8, 0, 0);
    mock.addProperty(eth, NmDevice, QStringLiteral("Metered"), 2u);
    mock.addActive(eth, office, QStringLiteral("1"), 2);
    const QString labActive = mock.addActive(lan, lab, QStringLiteral("2"), 2);
    mock.setProperty(labActive, NmActive, QStringLiteral("Default"), false); // LAN only
    setRoutes({{"ntnm0", 100}});
    install(config());
    timUpdateStats_Timer();
    ASSERT_EQ(shown(), "Office");
    std::vector<BackendConnection> up;
    ASSERT_EQ(GetRemoteAccessBackend()->connections(up), 0);
    ASSERT_EQ(up.size(), 1u) << "the LAN is no connection";
    EXPECT_EQ(GetRemoteAccessBackend()->connectionDetails(up[0].id), "Metered: no");

    // Metered while connected: followed.
    mock.setProperty(eth, NmDevice, QStringLiteral("Metered"), 1u);
    EXPECT_TRUE(WaitFor([&] { return GetRemoteAccessBackend()->connectionDetails(up[0].id) == "Metered: yes"; }));

    HangUp();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(activeProfiles(), QStringList{lab});
}

} // namespace
} // namespace nettal::test
