/*
 * Loads settings from ini text through LoadState and checks what then stands in the controls of
 * the options dialog and in the unit labels of the main window. Each test writes its own text,
 * loads it and reads the controls back with ControlOf, while boxes.shown tells whether the loading
 * reported a failure. One test loads a full set of values, one stops at a flag that a check box
 * cannot take, and one loads while forms() holds no dialog and makes the dialog afterwards.
 */
#include "main_window_fixture.h"

#include "store/settings_record.h"
#include "store/transfer_records.h"
#include "ui/forms.h"
#include "ui/main/main_gui.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/windows_on_first_use.h"
#include "support/ui/window_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;
using test::MainWindowFixture;

class SettingsControlsTest : public MainWindowFixture {
protected:
    // The base fixture is set up first, and the GUI preparation and the hook follow, so all three
    // are in place before a test calls LoadState.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        PreInitGUI();
        InstallSettingsControlsHook();
    }
};

TEST_F(SettingsControlsTest, LoadingPutsEachSettingIntoItsControl)
{
    // The flags mix 0 and 1, so ticking every box or none would fail the test. The hours and
    // minutes are expected in their fields although DurationLimit is 0, and RefreshInterval=99 is
    // the one value that does not come back as written.
    writeIni("[Settings]\r\n"
             "UnitTransferCurrent=2\r\nUnitTransferTotal=1\r\nStartUpRunMonitoring=0\r\nStartUpMinimise=1\r\n"
             "TransferLimit=1\r\nTransferLimitValue=2500000\r\nDurationLimit=0\r\nDurationLimitHr=12\r\n"
             "DurationLimitMin=30\r\nTransferLimitWarning=1\r\nTransferLimitHangUp=0\r\nTransferResetEnable=1\r\n"
             "TransferReset=7\r\nTransferResetBackup=1\r\nRefreshInterval=99\r\nLogIPAddress=1\r\n"
             "TransferTicker=1\r\nTransferTickerValue=250\r\n");
    ASSERT_TRUE(LoadState());
    EXPECT_EQ(ControlOf<QComboBox>(options, "cboUnitTransferCurrent")->currentIndex(), 2);
    EXPECT_EQ(ControlOf<QComboBox>(options, "cboUnitTransferTotal")->currentIndex(), 1);
    // The labels in the main window follow the same two unit settings as the combo boxes: 2 gives
    // MBytes and 1 gives KBytes.
    EXPECT_EQ(ControlOf<QLabel>(main, "lblTransferCurrent")->text(), QStringLiteral("current (MBytes):"));
    EXPECT_EQ(ControlOf<QLabel>(main, "lblTransferTotal")->text(), QStringLiteral("total (KBytes):"));
    EXPECT_FALSE(ControlOf<QCheckBox>(options, "chkStartupRunMonitoring")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(options, "chkStartUpMinimise")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(options, "chkTransferLimit")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtTransferLimit")->text(), QStringLiteral("2500000"));
    EXPECT_FALSE(ControlOf<QCheckBox>(options, "chkDurationLimit")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtDurationLimitHr")->text(), QStringLiteral("12"));
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtDurationLimitMin")->text(), QStringLiteral("30"));
    EXPECT_TRUE(ControlOf<QCheckBox>(options, "chkTransferLimitWarning")->isChecked());
    EXPECT_FALSE(ControlOf<QCheckBox>(options, "chkTransferLimitHangUp")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(options, "chkTransferResetEnable")->isChecked());
    EXPECT_EQ(ControlOf<QComboBox>(options, "cboTransferReset")->currentIndex(), 7);
    EXPECT_TRUE(ControlOf<QCheckBox>(options, "chkTransferResetBackup")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtRefreshInterval")->text(), QStringLiteral("1000")); // out of range
    EXPECT_TRUE(ControlOf<QCheckBox>(options, "chkLogIPAddress")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(options, "chkTransferTicker")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtTransferTicker")->text(), QStringLiteral("250"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SettingsControlsTest, AFlagTheCheckBoxCannotTakeEndsTheLoadingAsAFailure)
{
    // The value 3 is a valid unit but not a valid check box state, so StartUpMinimise is what ends
    // the loading. The unit and StartUpRunMonitoring have reached their controls by then, while
    // TransferLimit=1 has not.
    writeIni("[Settings]\r\nUnitTransferCurrent=3\r\nStartUpRunMonitoring=1\r\nStartUpMinimise=3\r\n"
             "TransferLimit=1\r\n");
    EXPECT_FALSE(LoadState());
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ControlOf<QLabel>(main, "lblTransferCurrent")->text(), QStringLiteral("current (GBytes):"));
    EXPECT_TRUE(ControlOf<QCheckBox>(options, "chkStartupRunMonitoring")->isChecked());
    EXPECT_FALSE(ControlOf<QCheckBox>(options, "chkTransferLimit")->isChecked());
}

// The dialog is made when first opened: loading fails the same without it, and the dialog made
// afterwards shows what was loaded.
TEST_F(SettingsControlsTest, WithoutTheDialogYetTheLoadingFailsAlikeAndTheDialogShowsItLater)
{
    // With the pointer in forms() cleared, LoadState finds no dialog to fill. The flag of 3 must
    // still be refused, with one message box and the unit label already changed.
    forms().options = nullptr;
    writeIni("[Settings]\r\nUnitTransferCurrent=3\r\nStartUpRunMonitoring=1\r\nStartUpMinimise=3\r\n");
    EXPECT_FALSE(LoadState());
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ControlOf<QLabel>(main, "lblTransferCurrent")->text(), QStringLiteral("current (GBytes):"));

    // The box from the failed load is dropped here, so the empty list expected at the end speaks
    // for the second load and the making of the dialog.
    boxes.shown.clear();
    writeIni("[Settings]\r\nUnitTransferCurrent=2\r\nStartUpMinimise=1\r\nTransferLimitValue=2500000\r\n"
             "TransferReset=7\r\nTransferTickerValue=250\r\n");
    ASSERT_TRUE(LoadState());
    // Loading must not make the dialog itself. Otherwise the checks below would not show that a
    // dialog made later takes over the loaded settings.
    ASSERT_EQ(forms().options, nullptr);
    frmOptions& made = OptionsWindow();
    EXPECT_EQ(ControlOf<QComboBox>(&made, "cboUnitTransferCurrent")->currentIndex(), 2);
    EXPECT_TRUE(ControlOf<QCheckBox>(&made, "chkStartUpMinimise")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(&made, "txtTransferLimit")->text(), QStringLiteral("2500000"));
    EXPECT_EQ(ControlOf<QComboBox>(&made, "cboTransferReset")->currentIndex(), 7);
    EXPECT_EQ(ControlOf<QLineEdit>(&made, "txtTransferTicker")->text(), QStringLiteral("250"));
    EXPECT_TRUE(boxes.shown.empty());
    // The test deletes the dialog it had made and clears the pointer, so forms() does not keep the
    // address of a deleted window.
    delete &made;
    forms().options = nullptr;
}

} // namespace
} // namespace nettal
