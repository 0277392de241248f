// The host lookup against a scripted sockets library: every message and result of the
// lookup, and the poll's first online lookup.

#include "monitor/backends/backend_factory.h"
#include "monitor/obtain_ip.h"
#include "monitor/poll.h"
#include "monitor/ras_layer.h"
#include "monitor_fixture.h"
#include "platform/platform.h"
#include "platform/system_host_resolver.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"
#include "store/transfer_records.h"
#include "support/store/store_fixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <unistd.h>

#include <functional>

namespace nettal::test {
namespace {

// Runs ObtainIP against a resolver whose answers, versions and error codes a test sets, then
// checks the returned address list, the host name handed back, the boxes shown and how often the
// library was opened and closed. The resolver is reached through platform().hostResolver, a shared
// pointer, so a test that swaps in another one puts the fixture's own back. The last two tests use
// the system resolver, the final one carrying the looked-up addresses through the poll and
// SaveState into a transfer record.
class ObtainIp : public StoreFixture {};

TEST(HostLookupBytes, HiAndLoByteOfAWord)
{
    // Equal bytes cannot show a mix-up of the two functions; 0x0002 can, with 0 above and 2 below.
    // In 0xFF80 both bytes have the top bit set, so a signed byte would give -1 and -128 instead
    // of 255 and 128.
    EXPECT_EQ(HiByte(0x0101), 1);
    EXPECT_EQ(LoByte(0x0101), 1);
    EXPECT_EQ(HiByte(0x0002), 0);
    EXPECT_EQ(LoByte(0x0002), 2);
    EXPECT_EQ(HiByte(0xFF80), 255);
    EXPECT_EQ(LoByte(0xFF80), 128);
}

TEST_F(ObtainIp, TwoAddressesInTheResolversOrderAndTheHostName)
{
    resolver.localName = "laptop";
    resolver.hosts["laptop"] = {Ipv4Address{192, 168, 0, 5}, Ipv4Address{10, 0, 0, 7}};
    // Starts with a stale name, so the check below proves that the out parameter is overwritten.
    QString host = QStringLiteral("old");
    EXPECT_EQ(ObtainIP(host), QStringLiteral("192.168.0.5;10.0.0.7"));
    EXPECT_EQ(host, QStringLiteral("laptop"));
    EXPECT_TRUE(boxes.shown.empty());
    // 257 is 0x0101: the low byte is the major version and the high byte the minor one, so version
    // 1.1 is asked for.
    EXPECT_EQ(resolver.startups, std::vector<std::uint16_t>{257});
    EXPECT_EQ(resolver.cleanups, 1);
}

TEST_F(ObtainIp, TheNameIsLookedUpWithoutSurroundingBlanks)
{
    resolver.localName = "  laptop ";
    // The last part is 255, which a signed conversion would print as -1.
    resolver.hosts["laptop"] = {Ipv4Address{198, 51, 100, 255}};
    QString host;
    EXPECT_EQ(ObtainIP(host), QStringLiteral("198.51.100.255"));
    EXPECT_EQ(resolver.lookups, std::vector<std::string>{"laptop"});
    // Trimming applies to the lookup key alone; the caller gets the name as the machine reported
    // it.
    EXPECT_EQ(host, QStringLiteral("  laptop "));
}

// Each failure: its one box, an empty result, and whether the name was taken and the library
// closed again.
TEST_F(ObtainIp, EveryFailureShowsItsMessageAndGivesNothing)
{
    struct Case {
        const char* what;
        std::function<void(FakeHostResolver&)> script;
        QString message;
        MsgIcon icon;
        QString hostName;
        // 0 while opening itself is refused, 1 once the library was accepted, whatever fails
        // afterwards.
        int cleanups;
    };
    // The version is printed low byte first: 0x0001 reads 1.0 and 0x0200 reads 0.2. When closing
    // fails the name has already been handed out, so host is filled although the address list
    // comes back empty.
    const std::vector<Case> cases{
        {"library does not open", [](FakeHostResolver& r) { r.startupResult = 10091; },
         QStringLiteral("Winsock.dll is not responding."), MsgIcon::Exclamation, QString(), 0},
        {"version 1.0", [](FakeHostResolver& r) { r.granted.wVersion = 0x0001; },
         QStringLiteral("Windows Sockets version 1.0 is not supported by winsock.dll"), MsgIcon::Exclamation, QString(),
         0},
        {"version 0.2", [](FakeHostResolver& r) { r.granted.wVersion = 0x0200; },
         QStringLiteral("Windows Sockets version 0.2 is not supported by winsock.dll"), MsgIcon::Exclamation, QString(),
         0},
        {"no sockets", [](FakeHostResolver& r) { r.granted.iMaxSockets = 0; },
         QStringLiteral("This application requires a minimum of 1 supported sockets."), MsgIcon::Exclamation, QString(),
         0},
        {"no host name",
         [](FakeHostResolver& r) {
             // Without a local name the lookup reports the library's last error, so the code set
             // here has to appear in the message.
             r.localName.reset();
             r.error = 10093;
         },
         QStringLiteral("Windows sockets error 10093"), MsgIcon::Exclamation, QString(), 1},
        {"name does not resolve or times out", [](FakeHostResolver& r) { r.hosts.clear(); },
         QStringLiteral("Winsock.dll is not responding."), MsgIcon::Exclamation, QString(), 1},
        {"closing fails", [](FakeHostResolver& r) { r.cleanupResult = 10050; },
         QStringLiteral("Socket error 10050 occurred in Cleanup."), MsgIcon::None, QStringLiteral("testhost"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new resolver for each case, so that one script and its counts do not carry over into
        // the next.
        FakeHostResolver fresh;
        c.script(fresh);
        platform().hostResolver = &fresh;
        boxes.clear();
        QString host = QStringLiteral("old");
        EXPECT_EQ(ObtainIP(host), QString());
        // Stops the test when there is no box, since the lines below read the first element.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text(), c.message);
        EXPECT_EQ(boxes.shown[0].icon, c.icon);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(host, c.hostName);
        EXPECT_EQ(fresh.cleanups, c.cleanups);
    }
    // The pointer still refers to a resolver that ended with the loop body; the fixture's own
    // outlives the test body.
    platform().hostResolver = &resolver;
}

TEST_F(ObtainIp, TheLibraryOpensAndClosesForEachLookup)
{
    QString host;
    ObtainIP(host);
    ObtainIP(host);
    EXPECT_EQ(resolver.startups.size(), 2u);
    EXPECT_EQ(resolver.cleanups, 2);
    // Opening and closing by hand still works after two complete lookups, so these left nothing
    // behind that blocks another start.
    EXPECT_TRUE(SocketsInitialize());
    EXPECT_TRUE(SocketsCleanup());
}

TEST_F(ObtainIp, ThisMachinesNameWithTheSystemResolver)
{
    SystemHostResolver system;
    platform().hostResolver = &system;
    QString host;
    const QString list = ObtainIP(host);
    // Put back before the assertions, because a failing ASSERT returns at once and would leave a
    // pointer to a local object.
    platform().hostResolver = &resolver;

    // Zeroed and passed with one byte less, so the name stays terminated even when it fills the
    // buffer.
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(host, QString::fromLocal8Bit(name));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
    ASSERT_FALSE(list.isEmpty());
    // A loopback address is accepted just where the machine has no other interface address to
    // offer.
    const bool hasInterfaceAddress = !InterfaceAddresses().empty();
    for (const QString& address : list.split(QLatin1Char(';'))) {
        SCOPED_TRACE(address.toStdString());
        in_addr parsed{};
        ASSERT_EQ(::inet_pton(AF_INET, address.toLatin1().constData(), &parsed), 1);
        if (hasInterfaceAddress) {
            EXPECT_FALSE(address.startsWith(QStringLiteral("127."))) << "loopback although the machine has others";
        }
    }
}

// The whole way, as a user meets it: the real resolver, the simulated line, the poll and the
// record written at shutdown.
TEST_F(ObtainIp, TheRecordWrittenAtShutdownHoldsThisMachinesAddresses)
{
    SystemHostResolver system;
    platform().hostResolver = &system;
    RecordingMonitorUi ui;
    SetMonitorUi(&ui);
    ResetPollState();
    writeIni("[Settings]\r\nLogIPAddress=1\r\n[RemoteAccess]\r\nBackend=simulated\r\nSimDialDelayMs=0\r\n");
    // The line is written as connected since five seconds before the test clock, so the back end
    // reports it as up without a dial.
    writeFile(SimulatedLineFileIn(folder()),
              "[Lines]\r\nSimulated ISP=connected " + QByteArray::number(clock.now().toMSecsSinceEpoch() - 5000)
                  + "\r\n");
    ASSERT_TRUE(LoadState());
    ASSERT_EQ(store().Settings.LogIPAddress, 1);
    QString error;
    SetRemoteAccessBackend(CreateRemoteAccessBackend(folder(), error));
    ASSERT_TRUE(GetRemoteAccessBackend()) << error.toStdString();
    store().MonitorState.MonitoringActive = true;
    // Taken as our own line, so the first poll asks nothing.
    std::vector<BackendConnection> active;
    ASSERT_EQ(GetRemoteAccessBackend()->connections(active), 0);
    ASSERT_EQ(active.size(), 1u);
    // The flag and the connection's id are both set, as the poll decides by connection which line
    // is ours.
    store().MonitorState.DialedHere = true;
    NoteDialledHere(active[0].id);

    clock.advanceMs(1000);
    UpdateStats();
    clock.advanceMs(1000);
    UpdateStats();
    ASSERT_TRUE(store().MonitorState.ConnectionActive);
    ASSERT_TRUE(SaveState());

    QString host;
    // Looked up while the system resolver is still installed, for comparison with the record.
    const QString lookedUpNow = ObtainIP(host);
    // The window recorder and the resolver are locals, so the globals that point to them are
    // cleared before the checks that may return early.
    SetMonitorUi(nullptr);
    SetRemoteAccessBackend(nullptr);
    ResetPollState();
    platform().hostResolver = &resolver;

    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
    // Record numbers run up to the count, so this reads the last record.
    const QString recorded = GetIPAddress(GetNumRecords());
    ASSERT_FALSE(recorded.isEmpty()) << readIni().toStdString();
    const std::vector<Ipv4Address> interfaces = InterfaceAddresses();
    for (const QString& address : recorded.split(QLatin1Char(';'))) {
        SCOPED_TRACE(address.toStdString());
        in_addr parsed{};
        ASSERT_EQ(::inet_pton(AF_INET, address.toLatin1().constData(), &parsed), 1);
        Ipv4Address bytes{};
        // s_addr is in network byte order, so a plain copy puts the first part of the address in
        // bytes[0] on any host.
        std::memcpy(bytes.data(), &parsed.s_addr, 4);
        // Debian-style names resolve to loopback: the interfaces' addresses stand for them.
        if (bytes[0] == 127) {
            EXPECT_TRUE(interfaces.empty());
        }
    }
    EXPECT_EQ(recorded, lookedUpNow) << "the same lookup as at any other moment";
}

} // namespace
} // namespace nettal::test
