// Options for the keyboard and a screen reader: Tab walks the columns top to bottom, then Ok and
// Cancel, round to the start; each control is named by its own label.

#include "options_fixture.h"

#include "store/settings_record.h"
#include "store/store_state.h"
#include "support/ui/window_controls.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

using OptionsKeyboardTest = OptionsFixture;

// A widget without an accessible interface gives an empty name, so the comparison fails with a
// readable message instead of a null access.
QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

TEST_F(OptionsKeyboardTest, TabFollowsTheColumnsAndEachControlIsNamedByItsLabel)
{
    // Every dependent control enabled, so Tab passes through all of them.
    SettingsRecord& s = store().Settings;
    // The flags are set before InitControls, so that the dialog's controls are brought in line
    // with them before the walk begins.
    s.TransferLimit = 1;
    s.DurationLimit = 1;
    s.TransferResetEnable = 1;
    s.TransferTicker = 1;
    options->InitControls();
    options->show();
    options->activateWindow();
    // QApplication::focusWidget returns null while no window of the application is active, so the
    // walk has to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(options));

    // The order Tab must follow, with the name expected at each stop. A check box and the field
    // beside it can share a label, while the hours and minutes fields need names of their own. The
    // last entry repeats the first to prove that Tab goes round from Cancel to the start.
    const struct {
        const char* control;
        const char* name;
    } chain[] = {
        {"chkTransferLimit", "Bytes:"},
        {"txtTransferLimit", "Bytes:"},
        {"chkDurationLimit", "Time (hh:mm):"},
        {"txtDurationLimitHr", "Time (hh:mm): hours"},
        {"txtDurationLimitMin", "Time (hh:mm): minutes"},
        {"chkTransferLimitWarning", "Show a warning message"},
        {"chkTransferLimitHangUp", "Hang up connection"},
        {"chkTransferResetEnable", "Reset transfer records every:"},
        {"cboTransferReset", "Reset transfer records every:"},
        {"chkTransferResetBackup", "Make backup of records"},
        {"cmdResetValues", "Reset recorded transfer now"},
        {"cboUnitTransferCurrent", "Show transfer in (current conn.)"},
        {"cboUnitTransferTotal", "Show transfer in (total conn.)"},
        {"chkStartupRunMonitoring", "Run monitoring on startup"},
        {"chkStartUpMinimise", "Minimise on startup"},
        {"txtRefreshInterval", "Refresh-interval (ms):"},
        {"chkLogIPAddress", "Log IP addresses"},
        {"chkTransferTicker", "Show transfer ticker every:"},
        {"txtTransferTicker", "Show transfer ticker every: MB (ME/2K/XP only)"},
        {"cmdOK", "Ok"},
        {"cmdCancel", "Cancel"},
        {"chkTransferLimit", "Bytes:"},
    };
    // The starting point is set explicitly, so the walk does not depend on where the dialog puts
    // the focus when it opens.
    ControlOf<QWidget>(options, chain[0].control)->setFocus(Qt::TabFocusReason);
    for (const auto& step : chain) {
        SCOPED_TRACE(step.control);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // A wrong stop is recorded without ending the test. Tab is then sent to the widget that
        // really has the focus, so the rest of the walk shows where the order departs from the
        // chain.
        EXPECT_EQ(focused->objectName().toStdString(), step.control);
        EXPECT_EQ(AccessibleName(focused).toStdString(), step.name);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
}

} // namespace
} // namespace nettal::test
