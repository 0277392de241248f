// The program's layer over the remote-access functions: entries, the connection table,
// dialling, hanging up and the error box.

#include "monitor/ras/ras_error_codes.h"
#include "monitor/ras_layer.h"
#include "monitor/remote_access_state.h"
#include "monitor_fixture.h"
#include "store/monitor_state.h"
#include "store/store_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nettal::test {
namespace {

// Runs the program's enumeration, dialling, hang-up and error-text functions against a scripted
// back end. A test first puts names, links or error codes into the back end, then calls the
// function, then checks the return value, the state in remoteAccess() and store(), and the
// recorded boxes and window calls. These recordings pile up within a test, so a test that calls a
// function several times clears them between runs or counts over all the runs.
class RasLayer : public MonitorFixture {};

// The layer has to find a record form the service accepts. The cases take away the largest form
// step by step until only 28 is left. Its name field holds 20 characters and a NUL, so the name of
// 40 is cut to 20, while the two larger forms return it whole.
TEST_F(RasLayer, AllEntriesReadTheNamesOfEachRecordForm)
{
    const std::string longName(40, 'x');
    backend->entryNames = {"MyISP", longName};
    struct Case {
        std::vector<std::uint32_t> known;
        QString second;
    } cases[] = {
        {{532, 264, 28}, QString::fromStdString(longName)},
        {{264, 28}, QString::fromStdString(longName)},
        {{28}, QString::fromStdString(longName.substr(0, 20))},
    };
    for (const Case& c : cases) {
        backend->recordSizes = c.known;
        QStringList names;
        EXPECT_EQ(RasGetAllEntries(names), 2);
        EXPECT_EQ(names, (QStringList{QStringLiteral("MyISP"), c.second}));
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RasLayer, NoEntriesGiveZeroAndAnEmptyList)
{
    // The old name shows that the function replaces what the caller passed in and does not add to
    // it.
    QStringList names{QStringLiteral("stale")};
    EXPECT_EQ(RasGetAllEntries(names), 0);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(RasLayer, AFailedSecondEnumerationIsShownAndTheListGoesOn)
{
    // An entry added between the probe and the enumeration leaves the buffer too small.
    backend->entryNames = {"One"};
    backend->beforeEntries = [](ScriptedBackend& b) { b.entryNames.push_back("More"); };
    QStringList names;
    EXPECT_EQ(RasGetAllEntries(names), 2);
    EXPECT_EQ(names.size(), 2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines.value(0), QStringLiteral("Error: RasEnumEntries failed with 603:"));
}

TEST_F(RasLayer, InitRasGrowsTheTableUntilEveryConnectionFits)
{
    // The list grows between the calls, so the service asks for more room twice.
    backend->beforeConnections = [](ScriptedBackend& b) {
        // One link joins per call, so with 2 at the start the calls see 3, 4, 5 and 5, hence the 4
        // calls expected below. The limit ends the growth; without it a retry could find the list
        // longer again. Handles follow the current size, so they run from 100 to 104 in table
        // order.
        if (b.links.size() < 5)
            b.addLink(static_cast<std::uint32_t>(100 + b.links.size()), "link");
    };
    backend->addLink(100, "link");
    backend->addLink(101, "link");
    std::int32_t size = 0;
    std::int32_t count = 0;
    EXPECT_EQ(InitRas(size, count), 0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(backend->connectionsCalls, 4);
    // The table may be larger than the number of connections, so count and not size() tells how
    // many records are valid.
    ASSERT_GE(remoteAccess().RasConnections.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(remoteAccess().RasConnections[i].hrasconn, 100 + i);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RasLayer, InitRasReportsAnEnumerationFailure)
{
    backend->connectionsError = static_cast<int>(ras::ERROR_RASMAN_CANNOT_INITIALIZE);
    std::int32_t size = 0;
    std::int32_t count = 0;
    // The code is both returned and shown, so a caller that adds a box of its own gives the user
    // two.
    EXPECT_EQ(InitRas(size, count), 711);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines,
              (QStringList{QStringLiteral("Error: RasEnumConnections failed with 711:"),
                           QStringLiteral("The remote-access service is not available.")}));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
}

TEST_F(RasLayer, DialInWithoutANameOnlyWarns)
{
    // Set beforehand so that the last check proves the early return leaves the flag of a former
    // dial alone.
    store().MonitorState.DialedHere = true;
    DialIn(QString());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines, QStringList{QStringLiteral("Error: Invalid DialIn entry provided.")});
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(backend->dialled.empty());
    EXPECT_TRUE(store().MonitorState.DialedHere);
}

TEST_F(RasLayer, DialInDialsWithStoredCredentialsAndRefreshesTheTable)
{
    backend->storedCredentials = {"me", "pw", ""};
    backend->dialHandle = 5;
    // The link appears only while dialling, so handle 5 in the first record proves that the table
    // was read after the dial.
    backend->onDial = [](ScriptedBackend& b) { b.addLink(5, "MyISP"); };
    DialIn(QStringLiteral("MyISP"));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(backend->dialled, std::vector<std::string>{"MyISP"});
    EXPECT_EQ(backend->lastDialCredentials.userName, "me");
    EXPECT_EQ(backend->lastDialCredentials.password, "pw");
    EXPECT_TRUE(store().MonitorState.DialedHere);
    EXPECT_EQ(remoteAccess().RasConnections[0].hrasconn, 5u);
}

TEST_F(RasLayer, AFailedDialShowsOneBoxAndDoesNotRefreshTheTable)
{
    // The first case fails while the stored credentials are fetched, the other two in the dial
    // itself, and the box names the failed step. The flag is not reset between runs, so the case
    // that sets it has to come last.
    struct Case {
        int dialParamsError;
        int dialError;
        std::uint32_t handle;
        QString firstLine;
        bool dialedHere;
    } cases[] = {
        {623, 0, 0, QStringLiteral("Error: RasGetEntryDialParams failed with 623:"), false},
        {0, 676, 0, QStringLiteral("Error: RasDial failed with 676:"), false},
        // A handle that came back with the failure still sets the flag.
        {0, 678, 9, QStringLiteral("Error: RasDial failed with 678:"), true},
    };
    for (const Case& c : cases) {
        boxes.clear();
        backend->connectionsCalls = 0;
        backend->dialParamsError = c.dialParamsError;
        backend->dialError = c.dialError;
        backend->dialHandle = c.handle;
        DialIn(QStringLiteral("MyISP"));
        ASSERT_EQ(boxes.shown.size(), 1u) << c.firstLine.toStdString();
        EXPECT_EQ(boxes.shown[0].lines.value(0), c.firstLine);
        EXPECT_EQ(backend->connectionsCalls, 0);
        // The flag follows the handle and not the result: 676 with handle 0 leaves it false, 678
        // with handle 9 makes it true.
        EXPECT_EQ(store().MonitorState.DialedHere, c.dialedHere);
    }
    EXPECT_EQ(boxes.shown[0].lines.value(1), QStringLiteral("The remote side does not answer."));

    // What the service said beyond the code follows its text on the second line.
    boxes.clear();
    backend->dialError = 625;
    backend->dialText = "pppd: In file /etc/ppp/peers/isp: unrecognized option 'modem2'";
    DialIn(QStringLiteral("isp"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines,
              (QStringList{QStringLiteral("Error: RasDial failed with 625:"),
                           QStringLiteral("The list of connection entries holds invalid data. pppd: In file "
                                          "/etc/ppp/peers/isp: unrecognized option 'modem2'")}));
}

TEST_F(RasLayer, DialInReportsAFailedRefresh)
{
    backend->dialHandle = 3;
    // Setting the error from inside the dial lets the dial succeed and only the enumeration after
    // it fail. The first box then comes from InitRas, the second from DialIn. The flag stays set
    // because the handle had already arrived.
    backend->onDial = [](ScriptedBackend& b) { b.connectionsError = 711; };
    DialIn(QStringLiteral("MyISP"));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].lines,
              (QStringList{QStringLiteral("Error: Re-initialisation of RAS failed."),
                           QStringLiteral("DialIn process may have failed.")}));
    EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Critical);
    EXPECT_TRUE(store().MonitorState.DialedHere);
}

// HangUp reads the table, asks for the state of each connection and ends the connected ones. Link
// 2 is still dialling, so it is passed over without a box.
TEST_F(RasLayer, HangUpEndsEveryConnectedConnectionInTableOrder)
{
    backend->addLink(1, "a");
    backend->addLink(2, "b", LinkState::Dialling);
    backend->addLink(3, "c");
    store().MonitorState.ConnectionActive = true;
    HangUp();
    EXPECT_EQ(backend->hungUp, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_FALSE(store().MonitorState.ConnectionActive);
    EXPECT_TRUE(boxes.shown.empty());
}

// Nothing online (no connection, or one still dialling): nothing is ended, and the status
// says so; no box, as the tray and the warning window ask too.
TEST_F(RasLayer, HangUpWithNothingOnlineEndsNothingAndSaysSo)
{
    HangUp();
    EXPECT_TRUE(backend->hungUp.empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ui.calls, QStringList{QStringLiteral("ShowNothingOnline")});

    ui.calls.clear();
    backend->addLink(1, "a", LinkState::Dialling);
    HangUp();
    EXPECT_TRUE(backend->hungUp.empty());
    EXPECT_EQ(ui.calls, QStringList{QStringLiteral("ShowNothingOnline")});

    ui.calls.clear();
    backend->addLink(2, "b");
    HangUp();
    EXPECT_EQ(backend->hungUp, std::vector<std::uint32_t>{2});
    EXPECT_TRUE(ui.calls.isEmpty());
}

TEST_F(RasLayer, HangUpFailuresAreShownAndSwitchMonitoringOff)
{
    // A state that cannot be read costs only that connection: the loop goes on and ends link 2.
    // The failure also switches monitoring off.
    backend->addLink(1, "a").stateError = 901;
    backend->addLink(2, "b");
    HangUp();
    EXPECT_EQ(backend->hungUp, std::vector<std::uint32_t>{2});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines.value(0), QStringLiteral("Error: RasGetConnectStatus failed with 901:"));
    EXPECT_EQ(ui.count(QStringLiteral("ToggleMonitoringActive(false)")), 1);

    boxes.clear();
    backend->links[0].stateError = 0;
    // The first HangUp ended link 2, so it must be connected again to be tried. Two boxes then
    // show that one refusal does not stop the loop.
    backend->links[1].state = LinkState::Connected;
    backend->hangUpError = 753;
    HangUp();
    EXPECT_EQ(boxes.countContaining(QStringLiteral("Error: RasHangUp failed with 753:")), 2);

    boxes.clear();
    backend->connectionsError = 711;
    HangUp();
    // Once inside InitRas, once here.
    EXPECT_EQ(boxes.countContaining(QStringLiteral("Error: RasEnumConnections failed with 711:")), 2);
}

TEST_F(RasLayer, HangUpPassesOverAConnectionThatIsGoneAlready)
{
    // With 601 the handle is no longer valid, so there is nothing left to end. Unlike 901 or 753
    // it brings no box and leaves monitoring on.
    backend->addLink(1, "a").stateError = 601;
    backend->addLink(2, "b");
    HangUp();
    EXPECT_EQ(backend->hungUp, std::vector<std::uint32_t>{2});
    backend->links[1].state = LinkState::Connected;
    // Link 1 still answers 601 to the state query, so this covers the other place: link 2 is
    // reported as connected but is gone by the hang-up call.
    backend->hangUpError = 601;
    HangUp();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ui.count(QStringLiteral("ToggleMonitoringActive(false)")), 0);
}

TEST_F(RasLayer, AServiceThatDoesNotAnswerTheEntriesIsToldNotTakenForNoEntries)
{
    backend->entryNames = {"One"};
    backend->entriesError = 638;
    QStringList names;
    EXPECT_EQ(RasGetAllEntries(names), 0);
    // The count is 0 just as for an empty list, so this result is what lets a caller tell a failed
    // query from no entries.
    EXPECT_EQ(remoteAccess().RasEntriesResult, 638);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines,
              (QStringList{QStringLiteral("Error: RasEnumEntries failed with 638:"),
                           QStringLiteral("The request timed out.")}));
    EXPECT_EQ(RasGetAllEntries(names), 0);
    EXPECT_EQ(boxes.shown.size(), 1u) << "told once while it lasts";
    backend->entriesError = 0;
    EXPECT_EQ(RasGetAllEntries(names), 1);
    EXPECT_EQ(remoteAccess().RasEntriesResult, 0);
}

TEST_F(RasLayer, CopyStringToByteCutsAndPadsWithZeros)
{
    struct Case {
        QString text;
        int maxLen;
        QByteArray expected; // maxLen + 1 bytes
    } cases[] = {
        {QStringLiteral("ab"), 4, QByteArray("ab\0\0\0", 5)},
        {QStringLiteral("abcd"), 4, QByteArray("abcd\0", 5)},
        {QStringLiteral("abcdef"), 4, QByteArray("abcd\0", 5)},
        {QString(), 2, QByteArray("\0\0\0", 3)},
    };
    for (const Case& c : cases) {
        // Filled with X so that a byte left unwritten shows up. The caller must supply maxLen + 1
        // bytes: "abcdef" with 4 becomes "abcd" and a NUL in the fifth byte.
        QByteArray field(c.maxLen + 1, 'X');
        CopyStringToByte(field.data(), c.text, c.maxLen);
        EXPECT_EQ(field, c.expected) << c.text.toStdString();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RasLayer, ErrorMessagesComeFromTheSystemUpTo600AndFromOurTableAbove)
{
    // 600 and 601 are the two sides of the border. 600 has no system text and 999 has no table
    // entry; both end in the same fallback sentence, so the box still has something to show.
    struct Case {
        std::int32_t code;
        QString text;
    } cases[] = {
        {13, QStringLiteral("Permission denied")},
        {600, QStringLiteral("Error obtaining error message from system.")},
        {601, QStringLiteral("The connection handle is not valid.")},
        {691, QStringLiteral("The user name or the password was not accepted.")},
        {999, QStringLiteral("Error obtaining error message from system.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RasErrorMessage(c.code), c.text) << c.code;
}

TEST_F(RasLayer, ErrorBoxNamesOperationCodeAndText)
{
    ShowRasErrorMessage(QStringLiteral("RasDial"), 680);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(
        boxes.shown[0].lines,
        (QStringList{QStringLiteral("Error: RasDial failed with 680:"), QStringLiteral("There is no dial tone.")}));
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
}

} // namespace
} // namespace nettal::test
