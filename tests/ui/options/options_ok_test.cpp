/*
 * Checks how OK carries the dialog's controls over into the settings and on into the main window.
 * The tests either load settings with InitControls or edit the controls directly, then run
 * cmdOK_Click, by a mouse click or by a plain call, and look at the store, the main window's
 * controls and the recorded message boxes. OK works in steps: a value out of range is replaced by
 * a default, while a text that cannot be converted stops it, with the earlier steps kept and the
 * dialog still open.
 */
#include "options_fixture.h"

#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "ui/main/main_window.h"
#include "support/ui/window_controls.h"
#include "store/store_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace nettal::test {
namespace {

using OptionsOkTest = OptionsFixture;

// Opens the dialog and presses OK with nothing edited, so each setting makes the trip into a
// control and back. The values are chosen to be lost if a control cut, rounded or corrected them.
TEST_F(OptionsOkTest, OkWithoutEditsKeepsEverySetting)
{
    store().Settings.UnitTransferCurrent = 1;
    store().Settings.UnitTransferTotal = 2;
    store().Settings.StartUpRunMonitoring = 1;
    store().Settings.TransferLimit = 2;
    // Thirteen digits, one more than the field lets the user type. Cut at twelve it would come
    // back as 123456789012.
    store().Settings.TransferLimitValue = Fixed64::fromInt(1234567890123);
    store().Settings.DurationLimit = 1;
    store().Settings.DurationLimitHr = 12345;
    // Above 59, yet OK neither rejects it nor carries it over into the hours.
    store().Settings.DurationLimitMin = 75;
    store().Settings.TransferLimitHangUp = 1;
    store().Settings.TransferResetEnable = 1;
    store().Settings.TransferReset = 7;
    store().Settings.TransferResetBackup = 1;
    // The largest interval OK accepts; one more would be replaced by 1000.
    store().Settings.RefreshInterval = 50000;
    store().Settings.TransferTicker = 1;
    store().Settings.TransferTickerValue = 9999;
    const SettingsRecord before = store().Settings;
    // The second round starts from what the first one stored, so a value that changes a little on
    // each pass is noticed too.
    for (int opening = 0; opening < 2; ++opening) {
        options->InitControls();
        options->show();
        QTest::mouseClick(ControlOf<QPushButton>(options, "cmdOK"), Qt::LeftButton);
        EXPECT_FALSE(options->isVisible());
    }
    EXPECT_EQ(store().Settings.UnitTransferCurrent, before.UnitTransferCurrent);
    EXPECT_EQ(store().Settings.UnitTransferTotal, before.UnitTransferTotal);
    EXPECT_EQ(store().Settings.StartUpRunMonitoring, before.StartUpRunMonitoring);
    EXPECT_EQ(store().Settings.StartUpMinimise, before.StartUpMinimise);
    EXPECT_EQ(store().Settings.TransferLimit, before.TransferLimit);
    EXPECT_EQ(store().Settings.TransferLimitValue, before.TransferLimitValue);
    EXPECT_EQ(store().Settings.DurationLimit, before.DurationLimit);
    EXPECT_EQ(store().Settings.DurationLimitHr, before.DurationLimitHr);
    EXPECT_EQ(store().Settings.DurationLimitMin, before.DurationLimitMin);
    EXPECT_EQ(store().Settings.TransferLimitWarning, before.TransferLimitWarning);
    EXPECT_EQ(store().Settings.TransferLimitHangUp, before.TransferLimitHangUp);
    EXPECT_EQ(store().Settings.TransferResetEnable, before.TransferResetEnable);
    EXPECT_EQ(store().Settings.TransferReset, before.TransferReset);
    EXPECT_EQ(store().Settings.TransferResetBackup, before.TransferResetBackup);
    EXPECT_EQ(store().Settings.RefreshInterval, before.RefreshInterval);
    EXPECT_EQ(store().Settings.LogIPAddress, before.LogIPAddress);
    EXPECT_EQ(store().Settings.TransferTicker, before.TransferTicker);
    EXPECT_EQ(store().Settings.TransferTickerValue, before.TransferTickerValue);
    EXPECT_TRUE(boxes.shown.empty());
}

// Refresh intervals from 100 to 50000 and ticker values from 1 to 9999 are kept; anything outside
// becomes 1000 or 100 respectively.
TEST_F(OptionsOkTest, RangeRulesOfRefreshIntervalAndTicker)
{
    struct Case {
        std::int32_t refresh, refreshStored, ticker, tickerStored;
    };
    // Each range is tried at both ends and one step beyond them: 99 becomes 1000 but 100 stays,
    // and a ticker of 9999 stays but 10000 becomes 100.
    const Case cases[] = {
        {99, 1000, 0, 100},        {100, 100, 1, 1},    {50000, 50000, 9999, 9999},
        {50001, 1000, 10000, 100}, {-5, 1000, -5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "refresh " << c.refresh << ", ticker " << c.ticker);
        // The bad values are brought in through the settings, because InitControls shows them
        // unchecked; the range rules belong to OK.
        store().Settings.RefreshInterval = c.refresh;
        store().Settings.TransferTickerValue = c.ticker;
        options->InitControls();
        options->cmdOK_Click();
        EXPECT_EQ(store().Settings.RefreshInterval, c.refreshStored);
        EXPECT_EQ(store().Settings.TransferTickerValue, c.tickerStored);
        // OK also passes the interval, in milliseconds, to the main window's timer, and it must be
        // the corrected one: an entry of 99 runs the timer at 1000.
        EXPECT_EQ(ControlOf<QTimer>(main, "timUpdateStats")->interval(), c.refreshStored);
        // A corrected value is not written back to its field.
        EXPECT_EQ(ControlOf<QLineEdit>(options, "txtRefreshInterval")->text(), QString::number(c.refresh));
    }
}

// Whole-number fields round 2.5 to 2 and 3.5 to 4. The ticker field is disabled here because its
// check box is not ticked, but OK reads it all the same.
TEST_F(OptionsOkTest, TypedValuesAreRoundedHalvesToEven)
{
    ControlOf<QLineEdit>(options, "txtDurationLimitHr")->setText(QStringLiteral("2") + point() + QStringLiteral("5"));
    ControlOf<QLineEdit>(options, "txtTransferTicker")->setText(QStringLiteral("3") + point() + QStringLiteral("5"));
    // Written by the locale, so it may contain a group separator, which the conversion has to
    // accept.
    ControlOf<QLineEdit>(options, "txtRefreshInterval")->setText(platform().locale.toString(2500));
    // The limit keeps four decimals, and 1.00005 lies between the raw values 10000 and 10001. It
    // is stored as 10001, that is 1.0001.
    ControlOf<QLineEdit>(options, "txtTransferLimit")->setText(QStringLiteral("1") + point() + QStringLiteral("00005"));
    options->cmdOK_Click();
    EXPECT_EQ(store().Settings.DurationLimitHr, 2);
    EXPECT_EQ(store().Settings.TransferTickerValue, 4);
    EXPECT_EQ(store().Settings.RefreshInterval, 2500);
    EXPECT_EQ(store().Settings.TransferLimitValue, Fixed64::fromRaw(10001));
}

TEST_F(OptionsOkTest, OkReArmsTheLimitWarningOnlyWhenTicked)
{
    for (const bool ticked : {false, true}) {
        // Starts disarmed in each round, so an armed warning afterwards can only come from OK.
        store().MonitorState.LimitWarningArmed = false;
        store().Settings.TransferLimit = 1;
        store().Settings.TransferLimitWarning = ticked ? 1 : 0;
        options->InitControls();
        options->cmdOK_Click();
        EXPECT_EQ(store().MonitorState.LimitWarningArmed, ticked);
    }
}

// The transfer limit is taken over before the hours and the refresh interval after them, so an
// error in the hours shows both sides: the former is stored, the latter keeps its old value.
TEST_F(OptionsOkTest, AFailedConversionStopsAtItsStepAndKeepsTheDialogOpen)
{
    struct Case {
        const char* name;
        const char* field; // its object name
        const char* text;
        const char* description;
    };
    // An empty text is no number at all, whereas 3e9 is one but exceeds the 32-bit maximum of
    // 2147483647, so the two are described differently.
    const Case cases[] = {
        {"emptied hours", "txtDurationLimitHr", "", "(Type mismatch)"},
        {"hours beyond 32 bits", "txtDurationLimitHr", "3e9", "(Overflow)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the defaults, since the first round ends with 2048 and 500 stored and would
        // otherwise satisfy or spoil the checks of the second.
        store().Settings = SettingsRecord{};
        options->InitControls();
        boxes.clear();
        options->show();
        ControlOf<QCheckBox>(options, "chkTransferLimit")->setChecked(true);
        ControlOf<QLineEdit>(options, "txtTransferLimit")->setText(QStringLiteral("2048"));
        ControlOf<QCheckBox>(options, "chkDurationLimit")->setChecked(true);
        // Valid in itself, but its step comes after the failing one, so 1000 must still be in the
        // settings after the first click.
        ControlOf<QLineEdit>(options, "txtRefreshInterval")->setText(QStringLiteral("500"));
        ControlOf<QLineEdit>(options, c.field)->setText(QString::fromLatin1(c.text));
        QTest::mouseClick(ControlOf<QPushButton>(options, "cmdOK"), Qt::LeftButton);

        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].lines.value(0).endsWith(QString::fromLatin1(c.description)));
        EXPECT_EQ(boxes.shown[0].lines.value(1), QStringLiteral("occured in function \"cmdOK_Click\"."));
        // The dialog stays open with the edits in place, so the user can correct the one field and
        // press OK again.
        EXPECT_TRUE(options->isVisible());
        EXPECT_EQ(store().Settings.TransferLimit, 1);
        EXPECT_EQ(store().Settings.TransferLimitValue, Fixed64::fromInt(2048));
        EXPECT_EQ(store().Settings.DurationLimit, 1);
        EXPECT_EQ(store().Settings.DurationLimitHr, 600);
        EXPECT_EQ(store().Settings.RefreshInterval, 1000);

        // Corrected, OK goes through.
        ControlOf<QLineEdit>(options, c.field)->setText(QStringLiteral("7"));
        QTest::mouseClick(ControlOf<QPushButton>(options, "cmdOK"), Qt::LeftButton);
        EXPECT_FALSE(options->isVisible());
        EXPECT_EQ(store().Settings.DurationLimitHr, 7);
        // The interval typed before the failure is still in its field and is now stored without
        // being entered again.
        EXPECT_EQ(store().Settings.RefreshInterval, 500);
    }
}

// The steps before a failed one stay applied, the main window's units among them.
TEST_F(OptionsOkTest, AFailedConversionStillShowsTheUnitsAcceptedBeforeIt)
{
    ControlOf<QComboBox>(options, "cboUnitTransferCurrent")->setCurrentIndex(2);
    // An emptied hours field makes OK stop after the units have already been stored.
    ControlOf<QLineEdit>(options, "txtDurationLimitHr")->setText(QString());
    options->cmdOK_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(store().Settings.UnitTransferCurrent, 2);
    // Index 2 stands for MBytes. The label shows that the main window is brought up to date even
    // though OK did not finish.
    EXPECT_EQ(ControlOf<QLabel>(main, "lblTransferCurrent")->text(), QStringLiteral("current (MBytes):"));
}

TEST_F(OptionsOkTest, TransferLimitBeyondFixed64IsAnOverflow)
{
    // Readable as a number, but in ten-thousandths it would be 1e24, far beyond the roughly 9.2e18
    // a 64-bit integer can hold.
    ControlOf<QLineEdit>(options, "txtTransferLimit")->setText(QStringLiteral("1e20"));
    options->cmdOK_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].lines.value(0).endsWith(QStringLiteral("(Overflow)")));
    // The failed conversion leaves the default limit untouched instead of storing a truncated one.
    EXPECT_EQ(store().Settings.TransferLimitValue, Fixed64::fromInt(1000000));
}

TEST_F(OptionsOkTest, AShortUnitListIsAnAssertionAndTheRestProceeds)
{
    // An emptied list has no current entry, so there is no unit to take over.
    ControlOf<QComboBox>(options, "cboUnitTransferCurrent")->clear();
    ControlOf<QComboBox>(options, "cboUnitTransferTotal")->setCurrentIndex(2);
    ControlOf<QLineEdit>(options, "txtRefreshInterval")->setText(QStringLiteral("750"));
    options->show();
    options->cmdOK_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // This is a different message from that of a failed conversion, and a different outcome: the
    // unit concerned keeps its setting, the remaining steps run and the dialog closes.
    EXPECT_EQ(boxes.shown[0].lines,
              QStringList({QStringLiteral("Error occured in: opt_cmdOK_Click"),
                           QStringLiteral("Internal assertion failure!")}));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(store().Settings.UnitTransferCurrent, 0);
    EXPECT_EQ(store().Settings.UnitTransferTotal, 2);
    EXPECT_EQ(store().Settings.RefreshInterval, 750);
    EXPECT_FALSE(options->isVisible());
}

TEST_F(OptionsOkTest, AUnitChangeShowsInTheMainWindowAtOnce)
{
    // In MBytes this is 1572864 / 1048576 = 1.5, and in the total below 1536 / 1024 = 1.5 KBytes.
    // Both appear with two decimals, as 1.50 in the locale's form.
    store().MonitorState.BytesRcvdCurrent = 1572864; // 1.5 MiB
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(1536);
    ControlOf<QComboBox>(options, "cboUnitTransferCurrent")->setCurrentIndex(2);
    ControlOf<QComboBox>(options, "cboUnitTransferTotal")->setCurrentIndex(1);
    // The labels and figures are compared right after this call, with no wait for the main
    // window's timer, so OK itself has to refresh them.
    options->cmdOK_Click();
    EXPECT_EQ(store().Settings.UnitTransferCurrent, 2);
    EXPECT_EQ(store().Settings.UnitTransferTotal, 1);
    EXPECT_EQ(ControlOf<QLabel>(main, "lblTransferCurrent")->text(), QStringLiteral("current (MBytes):"));
    EXPECT_EQ(ControlOf<QLabel>(main, "lblTransferTotal")->text(), QStringLiteral("total (KBytes):"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvd")->text(), QStringLiteral("1") + point() + QStringLiteral("50"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesSentTotal")->text(),
              QStringLiteral("1") + point() + QStringLiteral("50"));
}

} // namespace
} // namespace nettal::test
