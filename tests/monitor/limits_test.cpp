// The transfer ticker and the transfer and duration limits.

#include "monitor/limits.h"
#include "monitor/ras/ras_error_codes.h"
#include "monitor_fixture.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

class Limits : public MonitorFixture {};

TEST_F(Limits, TickerFiresOnlyAboveTheIntervalWithTheExactText)
{
    store().Settings.TransferTicker = 1;
    store().Settings.TransferTickerValue = 100;
    // 100 MB is 100 * 1048576 = 104857600 bytes, so this total sits exactly on the interval and
    // must stay silent.
    store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(104857600);
    CheckLimits();
    EXPECT_TRUE(ui.balloons.empty());

    store().MonitorState.BytesSentCurrent = 1;
    CheckLimits();
    ASSERT_EQ(ui.balloons.size(), 1u);
    EXPECT_EQ(ui.balloons[0].message,
              QStringLiteral("Another 104857601 bytes transferred (100MB were setup).\r"
                             "104857601 bytes transferred in total."));
    EXPECT_EQ(ui.balloons[0].title, QStringLiteral("Nettal - transfer ticker"));
    EXPECT_EQ(ui.balloons[0].icon, BalloonIcon::Info);
    EXPECT_EQ(ui.balloons[0].timeoutMs, 10000);
    // The mark moves to the total reached, not to the round 104857600, so the next interval is
    // measured from here.
    EXPECT_EQ(store().MonitorState.TickerLast, Fixed64::fromInt(104857601));

    // One balloon however many intervals a poll jumps; the next interval counts from it.
    store().MonitorState.BytesRcvdCurrent = 5 * 104857600;
    // The message quotes the window's field as it stands, leading zero included, while the
    // threshold stays the 100 in the settings. The total is now 104857600 + 1 + 524288000 =
    // 629145601, which is 524288000 above the mark.
    ui.tickerFieldText = QStringLiteral("0100");
    CheckLimits();
    ASSERT_EQ(ui.balloons.size(), 2u);
    EXPECT_EQ(ui.balloons[1].message,
              QStringLiteral("Another 524288000 bytes transferred (0100MB were setup).\r"
                             "629145601 bytes transferred in total."));
    // Nothing was added since the last balloon, so the distance to the mark is 0.
    CheckLimits();
    EXPECT_EQ(ui.balloons.size(), 2u);
}

TEST_F(Limits, TickerCountsBytesLeftOutOfTheRecordButTheLimitDoesNot)
{
    store().Settings.TransferTicker = 1;
    store().Settings.TransferTickerValue = 1;
    store().Settings.TransferLimit = 1;
    store().Settings.TransferLimitValue = Fixed64::fromInt(1000000);
    store().Settings.TransferLimitWarning = 1;
    // The offset equals the bytes received, so the recorded amount is 0 and stays under the limit
    // of 1000000. The ticker ignores the offset and sees 2000000, above its interval of 1048576.
    store().MonitorState.BytesRcvdCurrent = 2000000;
    store().MonitorState.BytesRcvdOffset = 2000000;
    CheckLimits();
    EXPECT_EQ(ui.balloons.size(), 1u);
    EXPECT_EQ(ui.count(QStringLiteral("ShowLimitWarning")), 0);
}

TEST_F(Limits, TransferAndDurationLimitsTriggerStrictlyAbove)
{
    // 600 h is 600 * 3600000 = 2160000000 ms, more than a signed 32-bit integer holds, so the
    // table also catches a limit worked out in that width. The "off" rows keep the other limit on
    // with a count of 0, so that one switch cannot stand in for the other.
    struct Case {
        const char* name;
        std::int64_t rcvd;
        std::int64_t sent;
        std::int64_t durationMs;
        bool transferOn;
        bool durationOn;
        bool reached;
    } cases[] = {
        {"transfer exactly at the limit", 600000, 400000, 0, true, false, false},
        {"transfer one byte above", 600001, 400000, 0, true, false, true},
        {"transfer above but off", 600001, 400000, 0, false, true, false},
        {"600 h exactly", 0, 0, 2160000000, false, true, false},
        {"600 h and 1 ms", 0, 0, 2160000001, false, true, true},
        {"duration above but off", 0, 0, 2160000001, true, false, false},
    };
    for (const Case& c : cases) {
        // A fresh record drops the counts of the previous row. The rows that expect a warning also
        // rely on it starting with the warning armed.
        store().MonitorState = MonitorStateRecord{};
        ui.calls.clear();
        store().Settings.TransferLimit = c.transferOn;
        store().Settings.TransferLimitValue = Fixed64::fromInt(1000000);
        store().Settings.DurationLimit = c.durationOn;
        store().Settings.DurationLimitHr = 600;
        store().Settings.DurationLimitMin = 0;
        store().Settings.TransferLimitWarning = 1;
        // Received bytes are split between the stored total and the running connection, so a check
        // that read just one of them would miss the limit: 600001 becomes 300000 + 300001, and
        // with 400000 sent makes 1000001.
        store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(c.rcvd / 2);
        store().MonitorState.BytesRcvdCurrent = c.rcvd - c.rcvd / 2;
        store().MonitorState.BytesSentCurrent = c.sent;
        store().MonitorState.DurationTotal = Fixed64::fromInt(c.durationMs);
        CheckLimits();
        EXPECT_EQ(ui.count(QStringLiteral("ShowLimitWarning")), c.reached ? 1 : 0) << c.name;
    }
}

TEST_F(Limits, ActionsFollowTheirSwitchesAndTheArmedFlag)
{
    struct Case {
        const char* name;
        bool warning;
        bool hangUp;
        bool armed;
        bool connectionActive;
        int warnings;
        std::size_t hungUp;
    } cases[] = {
        {"both actions off", false, false, true, true, 0, 0},
        {"warning only", true, false, true, true, 1, 0},
        {"warning after Cancel", true, false, false, true, 0, 0},
        {"hang up only", false, true, true, true, 0, 1},
        {"hang up without an active connection", false, true, true, false, 0, 0},
        {"both", true, true, true, true, 1, 1},
    };
    for (const Case& c : cases) {
        // A new back end for each row starts with no hung-up links, and the fixture's pointer has
        // to follow it.
        backend = &InstallScriptedBackend();
        backend->addLink(1, "a");
        ui.calls.clear();
        store().Settings.TransferLimit = 1;
        store().Settings.TransferLimitValue = Fixed64::fromInt(10);
        store().Settings.TransferLimitWarning = c.warning;
        store().Settings.TransferLimitHangUp = c.hangUp;
        // 11 bytes against a limit of 10: the limit is passed in every row, so only the switches
        // and flags decide.
        store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(11);
        store().MonitorState.LimitWarningArmed = c.armed;
        // The back end has a link in every row; with this flag off it must be left alone all the
        // same.
        store().MonitorState.ConnectionActive = c.connectionActive;
        CheckLimits();
        EXPECT_EQ(ui.count(QStringLiteral("ShowLimitWarning")), c.warnings) << c.name;
        EXPECT_EQ(backend->hungUp.size(), c.hungUp) << c.name;
    }
    // Boxes are not cleared between rows, so this one check covers them all: a hang-up that works
    // raises no message.
    EXPECT_TRUE(boxes.shown.empty());
}

// A back end that may not hang up (netdev without link control): the limit's warning shows at
// every poll as always, the refusal is told once for the connection, and monitoring goes on.
TEST_F(Limits, ABackEndThatMayNotHangUpStillWarnsAndKeepsMonitoring)
{
    backend->addLink(41, "eth0");
    backend->hangUpError = static_cast<int>(ras::ERROR_NO_LINK_CONTROL);
    store().Settings.TransferLimit = 1;
    store().Settings.TransferLimitValue = Fixed64::fromInt(10);
    store().Settings.TransferLimitWarning = 1;
    store().Settings.TransferLimitHangUp = 1;
    store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(11);
    store().MonitorState.LimitWarningArmed = true;
    for (int poll = 0; poll < 3; ++poll) {
        // Set again each round so that every check attempts the hang-up. Without an active
        // connection the link would be left alone, and a single error box would not show that
        // repeats are held back.
        store().MonitorState.ConnectionActive = true;
        CheckLimits();
    }
    EXPECT_EQ(ui.count(QStringLiteral("ShowLimitWarning")), 3);
    EXPECT_EQ(ui.count(QStringLiteral("ToggleMonitoringActive(false)")), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines.value(0), QStringLiteral("Error: RasHangUp failed with 903:"));
    EXPECT_EQ(boxes.shown[0].lines.value(1),
              QStringLiteral("This connection back end cannot dial or hang up: link control is off (LinkControl in "
                             "section RemoteAccess of the settings file)."));
}

} // namespace
} // namespace nettal::test
