/*
 * Checks what the options dialog shows and enables, and that leaving it without OK changes no
 * setting. Most tests write into the store's settings, call InitControls to load them into the
 * controls and then look the controls up by object name. Edits live in the controls until OK takes
 * them over, so a further InitControls discards them. Clicks go through the real buttons and check
 * boxes, and the recorder of message boxes also supplies the answers to questions.
 */
#include "options_fixture.h"

#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "support/ui/window_controls.h"
#include "store/store_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace nettal::test {
namespace {

using OptionsDialogTest = OptionsFixture;

// Uses a dialog of its own because the fixture's has already been through InitControls, which
// would hide the state the constructor leaves behind.
TEST_F(OptionsDialogTest, StartsWithItsCaptionsAndTheDependentControlsOff)
{
    frmOptions fresh;
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Plaskit Nettal - Options"));
    EXPECT_TRUE(fresh.isWindow());
    EXPECT_EQ(fresh.windowModality(), Qt::NonModal);
    EXPECT_EQ(ControlOf<QGroupBox>(&fresh, "frameWarnings")->title(), QStringLiteral("Transfer limit, warnings..."));
    EXPECT_EQ(ControlOf<QGroupBox>(&fresh, "frameMisc")->title(), QStringLiteral("Miscellanous..."));
    EXPECT_EQ(ControlOf<QPushButton>(&fresh, "cmdOK")->text(), QStringLiteral("&Ok"));
    // The constructor's text has two zeros; once InitControls has run, minutes are shown without
    // padding, so 5 appears as "5".
    EXPECT_EQ(ControlOf<QLineEdit>(&fresh, "txtDurationLimitMin")->text(), QStringLiteral("00"));
    EXPECT_EQ(ControlOf<QLineEdit>(&fresh, "txtTransferLimit")->alignment(), Qt::AlignCenter);

    // These lengths limit typing. InitControls can raise one for a stored number that needs more
    // characters.
    const std::pair<const char*, int> lengths[] = {
        {"txtTransferLimit", 12},  {"txtDurationLimitHr", 4}, {"txtDurationLimitMin", 2},
        {"txtRefreshInterval", 5}, {"txtTransferTicker", 4},
    };
    for (const auto& [field, length] : lengths)
        EXPECT_EQ(ControlOf<QLineEdit>(&fresh, field)->maxLength(), length) << field;

    // Everything here depends on a check box that is still unticked, including the controls shared
    // by the two limits.
    for (const char* off : {"txtTransferLimit", "txtDurationLimitHr", "lblDurationTimeSep", "txtDurationLimitMin",
                            "lblLimitAction", "chkTransferLimitWarning", "chkTransferLimitHangUp", "cboTransferReset",
                            "chkTransferResetBackup", "txtTransferTicker", "lblTransferTicker"})
        EXPECT_FALSE(ControlOf<QWidget>(&fresh, off)->isEnabled()) << off;
    for (const char* on : {"cmdResetValues", "cboUnitTransferCurrent", "cboUnitTransferTotal",
                           "chkStartupRunMonitoring", "chkStartUpMinimise", "chkLogIPAddress", "txtRefreshInterval"})
        EXPECT_TRUE(ControlOf<QWidget>(&fresh, on)->isEnabled()) << on;
}

// Each limit's own fields follow its own check box, while the action label, the warning and the
// hang-up box are shared and stay enabled as long as either limit is on.
TEST_F(OptionsDialogTest, LimitControlsFollowTheirCheckBoxes)
{
    struct Case {
        std::uint8_t transfer, duration;
    };
    // The order matters: the last row returns to both off after rows that enabled things, so
    // controls must be disabled again and not merely left as they were. The value 2 counts as on,
    // like 1.
    const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "transfer " << int(c.transfer) << ", duration " << int(c.duration));
        store().Settings.TransferLimit = c.transfer;
        store().Settings.DurationLimit = c.duration;
        options->InitControls();
        const bool transfer = c.transfer != 0;
        const bool duration = c.duration != 0;
        EXPECT_EQ(ControlOf<QLineEdit>(options, "txtTransferLimit")->isEnabled(), transfer);
        EXPECT_EQ(ControlOf<QLineEdit>(options, "txtDurationLimitHr")->isEnabled(), duration);
        EXPECT_EQ(ControlOf<QLineEdit>(options, "txtDurationLimitMin")->isEnabled(), duration);
        EXPECT_EQ(ControlOf<QLabel>(options, "lblDurationTimeSep")->isEnabled(), duration);
        EXPECT_EQ(ControlOf<QLabel>(options, "lblLimitAction")->isEnabled(), transfer || duration);
        EXPECT_EQ(ControlOf<QCheckBox>(options, "chkTransferLimitWarning")->isEnabled(), transfer || duration);
        EXPECT_EQ(ControlOf<QCheckBox>(options, "chkTransferLimitHangUp")->isEnabled(), transfer || duration);
    }

    // The user's click runs the same rules.
    options->show();
    // The last row left both limits off, so this click switches on the duration limit alone and
    // the transfer limit's field must stay disabled.
    QTest::mouseClick(ControlOf<QCheckBox>(options, "chkDurationLimit"), Qt::LeftButton);
    EXPECT_TRUE(ControlOf<QLineEdit>(options, "txtDurationLimitHr")->isEnabled());
    EXPECT_TRUE(ControlOf<QCheckBox>(options, "chkTransferLimitHangUp")->isEnabled());
    EXPECT_FALSE(ControlOf<QLineEdit>(options, "txtTransferLimit")->isEnabled());
    // The second click unticks the box, and with neither limit on the shared controls go off as
    // well.
    QTest::mouseClick(ControlOf<QCheckBox>(options, "chkDurationLimit"), Qt::LeftButton);
    EXPECT_FALSE(ControlOf<QCheckBox>(options, "chkTransferLimitHangUp")->isEnabled());
}

TEST_F(OptionsDialogTest, ResetAndTickerControlsFollowTheirCheckBoxes)
{
    // Runs on first and off second, so the second round proves that the controls are switched off
    // again.
    for (const std::uint8_t on : {1, 0}) {
        store().Settings.TransferResetEnable = on;
        store().Settings.TransferTicker = on;
        options->InitControls();
        EXPECT_EQ(ControlOf<QComboBox>(options, "cboTransferReset")->isEnabled(), on != 0);
        EXPECT_EQ(ControlOf<QCheckBox>(options, "chkTransferResetBackup")->isEnabled(), on != 0);
        EXPECT_EQ(ControlOf<QLineEdit>(options, "txtTransferTicker")->isEnabled(), on != 0);
        EXPECT_EQ(ControlOf<QLabel>(options, "lblTransferTicker")->isEnabled(), on != 0);
    }
}

TEST_F(OptionsDialogTest, InitControlsShowsTheSettings)
{
    // The values differ from the defaults, so a control that InitControls forgot would show up.
    // The indexes 3 and 11 are the last entries of their lists of 4 and 12.
    store().Settings.UnitTransferCurrent = 2;
    store().Settings.UnitTransferTotal = 3;
    store().Settings.StartUpMinimise = 1;
    store().Settings.TransferLimit = 1;
    store().Settings.TransferLimitValue = Fixed64::fromRaw(15362500); // 1536.25
    // A line edit cuts a text set from code at its maximum length too, so with the limit still at
    // four this would appear as 1234. InitControls has to widen the limit before it sets the text.
    store().Settings.DurationLimitHr = 12345; // longer than the key limit
    store().Settings.DurationLimitMin = 5;
    store().Settings.TransferReset = 11;
    store().Settings.RefreshInterval = 250;
    store().Settings.LogIPAddress = 1;
    store().Settings.TransferTickerValue = 7;
    options->InitControls();

    EXPECT_EQ(ControlOf<QComboBox>(options, "cboUnitTransferCurrent")->currentIndex(), 2);
    EXPECT_EQ(ControlOf<QComboBox>(options, "cboUnitTransferTotal")->currentIndex(), 3);
    EXPECT_TRUE(ControlOf<QCheckBox>(options, "chkStartUpMinimise")->isChecked());
    // The flag for this box is left at its default, which shows that InitControls does not tick
    // boxes indiscriminately.
    EXPECT_FALSE(ControlOf<QCheckBox>(options, "chkStartupRunMonitoring")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtTransferLimit")->text(),
              QStringLiteral("1536") + point() + QStringLiteral("25"));
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtDurationLimitHr")->text(), QStringLiteral("12345"));
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtDurationLimitMin")->text(), QStringLiteral("5"));
    EXPECT_EQ(ControlOf<QComboBox>(options, "cboTransferReset")->currentIndex(), 11);
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtRefreshInterval")->text(), QStringLiteral("250"));
    EXPECT_TRUE(ControlOf<QCheckBox>(options, "chkLogIPAddress")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtTransferTicker")->text(), QStringLiteral("7"));

    // A shorter value brings the key limit back.
    store().Settings.DurationLimitHr = 600;
    options->InitControls();
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtDurationLimitHr")->maxLength(), 4);
}

// A flag of 0, 1 or 2 can be shown by a check box, 3 cannot. InitControls reports the failure in a
// message box and gives up at that point, so the later steps are skipped.
TEST_F(OptionsDialogTest, AFlagNoCheckBoxCanTakeStopsInitControls)
{
    store().Settings.TransferLimit = 3;
    store().Settings.DurationLimit = 1;
    options->InitControls();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines.value(1), QStringLiteral("occured in function \"InitControls\"."));
    EXPECT_FALSE(ControlOf<QCheckBox>(options, "chkTransferLimit")->isChecked());
    // The duration flag is 1 in the settings, yet its box stays unticked because InitControls
    // never got that far.
    EXPECT_FALSE(ControlOf<QCheckBox>(options, "chkDurationLimit")->isChecked());
}

TEST_F(OptionsDialogTest, CancelAndTheFrameCloseDiscardEdits)
{
    // A copy, not a reference, so it keeps the values from before the edits for comparison.
    const SettingsRecord before = store().Settings;
    for (const bool viaFrame : {false, true}) {
        SCOPED_TRACE(viaFrame ? "window frame" : "Cancel");
        options->show();
        // One edit for each kind of control: a check box, a text field and a list.
        ControlOf<QCheckBox>(options, "chkTransferTicker")->setChecked(true);
        ControlOf<QLineEdit>(options, "txtRefreshInterval")->setText(QStringLiteral("333"));
        ControlOf<QComboBox>(options, "cboUnitTransferCurrent")->setCurrentIndex(3);
        if (viaFrame)
            options->close();
        else
            QTest::mouseClick(ControlOf<QPushButton>(options, "cmdCancel"), Qt::LeftButton);
        // Closing by either way hides the dialog and must not destroy it: the same object is used
        // again below and in the next round, and the fixture deletes it at the end.
        EXPECT_FALSE(options->isVisible());
        EXPECT_EQ(store().Settings.TransferTicker, before.TransferTicker);
        EXPECT_EQ(store().Settings.RefreshInterval, before.RefreshInterval);
        EXPECT_EQ(store().Settings.UnitTransferCurrent, before.UnitTransferCurrent);

        // Loading the settings again, as for the next opening, has to wipe out the abandoned
        // edits.
        options->InitControls();
        EXPECT_FALSE(ControlOf<QCheckBox>(options, "chkTransferTicker")->isChecked());
        EXPECT_EQ(ControlOf<QLineEdit>(options, "txtRefreshInterval")->text(), QStringLiteral("1000"));
        EXPECT_EQ(ControlOf<QComboBox>(options, "cboUnitTransferCurrent")->currentIndex(), 0);
        // The lists are filled once by PreInitOptions in the fixture. If loading the controls
        // filled them too, the counts would grow with every opening.
        EXPECT_EQ(ControlOf<QComboBox>(options, "cboUnitTransferCurrent")->count(), 4);
        EXPECT_EQ(ControlOf<QComboBox>(options, "cboTransferReset")->count(), 12);
    }
}

// The button acts on the store at once, after a question, and does not wait for OK.
TEST_F(OptionsDialogTest, ResetNowAsksAndLeavesTheDialogOpen)
{
    store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(5000);
    options->show();
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    boxes.answerNext(MsgAnswer::No);
    QTest::mouseClick(ControlOf<QPushButton>(options, "cmdResetValues"), Qt::LeftButton);
    EXPECT_EQ(store().MonitorState.BytesRcvdTotal, Fixed64::fromInt(5000));
    boxes.answerNext(MsgAnswer::Yes);
    QTest::mouseClick(ControlOf<QPushButton>(options, "cmdResetValues"), Qt::LeftButton);
    EXPECT_EQ(store().MonitorState.BytesRcvdTotal, Fixed64());
    // Both clicks asked: the count covers the question answered No as well as the one answered
    // Yes.
    EXPECT_EQ(boxes.countContaining(QStringLiteral("Are you really sure you want to reset the (overall) values?")), 2);
    EXPECT_TRUE(options->isVisible());
}

} // namespace
} // namespace nettal::test
