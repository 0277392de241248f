/*
 * Checks that the main window, the tray menu and the notification icon show the same monitoring
 * state. The tests set the stored state by hand in place of a poll, call UpdateGUI or
 * ToggleMonitoringActive, and read the controls back. The picture has three cases: not monitoring,
 * monitoring without a connection, and monitoring with one. Questions and notices go to recorded
 * message boxes, whose answers have to be queued before the call that asks.
 */
#include "main_window_fixture.h"

#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/transfer_accounting.h"
#include "ui/main/main_window.h"
#include "ui/main/main_gui.h"
#include "ui/main/widget_setters.h"
#include "ui/options/options_dialog.h"
#include "ui/tray/sys_tray.h"
#include "support/ui/window_controls.h"
#include "store/store_state.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;
using test::MainWindowFixture;

// The tray entries are addressed by index: 0 shows or hides the window, 1 switches monitoring, 3
// connects and 4 disconnects.
class MonitoringStateTest : public MainWindowFixture {
protected:
    // The tip of the latest call to the notification area, or an empty string as long as there was
    // none.
    QString trayTip() const { return area.calls.empty() ? QString() : area.calls.back().data.szTip; }
    bool trayEnabled(int index) const { return ControlOf<QAction>(tray, "mnuPopUpEntry", index)->isEnabled(); }
};

// Nothing is initialised or polled before these checks, so they pin what the constructors alone
// set up.
TEST_F(MonitoringStateTest, StartStateShowsTheDesignerTextsAndColours)
{
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Plaskit Nettal"));
    EXPECT_EQ(ControlOf<QGroupBox>(main, "frameTransfers")->title(),
              QStringLiteral("Recorded transfers (amount and time):"));
    EXPECT_EQ(ControlOf<QLabel>(main, "lblTransfer")->text(), QStringLiteral("Transer"));
    EXPECT_EQ(ControlOf<QLabel>(main, "lblTransferCurrent")->text(), QStringLiteral("current (bytes):"));
    EXPECT_EQ(ControlOf<QLabel>(main, "lblTransferTotal")->text(), QStringLiteral("total (bytes):"));
    EXPECT_EQ(ControlOf<QLabel>(main, "lblDurationTime")->text(), QStringLiteral("hr:min:sec:ms"));
    for (const char* name : {"txtBytesSent", "txtBytesRcvd", "txtBytesSentTotal", "txtBytesRcvdTotal",
                             "txtDurationCurrent", "txtDurationTotal"}) {
        QLineEdit* field = ControlOf<QLineEdit>(main, name);
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_TRUE(field->alignment() & Qt::AlignRight);
        EXPECT_FALSE(field->toolTip().isEmpty());
    }
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesSent")->text(), QStringLiteral("0"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtDurationTotal")->text(), QStringLiteral("00:00:00:000"));
    EXPECT_TRUE(ControlOf<QLineEdit>(main, "txtActiveConnection")->isReadOnly());
    EXPECT_FALSE(connectionList()->isEditable());
    EXPECT_EQ(ControlOf<QLabel>(main, "lblMonitoring")->text(), QStringLiteral("Monitoring: inactive"));
    EXPECT_EQ(LabelColour(ControlOf<QLabel>(main, "lblMonitoring")), QColor(192, 0, 0));
    EXPECT_EQ(LabelColour(ControlOf<QLabel>(main, "lblActiveConnection")), QColor(0, 0, 0));
    EXPECT_EQ(ControlOf<QPushButton>(main, "cmdMonitor")->text(), QStringLiteral("Start &Monitoring"));
    EXPECT_EQ(ControlOf<QPushButton>(main, "cmdQuit")->toolTip(),
              QStringLiteral("This quits the application (and stops monitoring)"));
    // The timer has its period from the start but must not run before monitoring does.
    EXPECT_FALSE(pollTimer()->isActive());
    EXPECT_EQ(pollTimer()->interval(), 1000);
}

TEST_F(MonitoringStateTest, InitGuiTakesThePeriodAndRunsTheTimerOnlyWhileMonitoring)
{
    // InitGUI also carries the settings into the options window, so that window is prepared first.
    PreInitOptions();
    store().Settings.RefreshInterval = 2500;
    store().Settings.UnitTransferCurrent = 2;
    InitGUI();
    EXPECT_EQ(pollTimer()->interval(), 2500);
    // A new period alone must not start the timer.
    EXPECT_FALSE(pollTimer()->isActive());
    // The options show the settings.
    EXPECT_EQ(ControlOf<QComboBox>(options, "cboUnitTransferCurrent")->currentIndex(), 2);

    // The flag is set directly and not through ToggleMonitoringActive, so it is InitGUI itself
    // that has to start the timer for a state already stored as active.
    store().MonitorState.MonitoringActive = true;
    InitGUI();
    EXPECT_TRUE(pollTimer()->isActive());
}

TEST_F(MonitoringStateTest, PollsMoveBetweenTheConnectedAndTheIdleRow)
{
    ToggleMonitoringActive(true);
    EXPECT_EQ(ControlOf<QLabel>(main, "lblMonitoring")->text(), QStringLiteral("Monitoring: active"));
    EXPECT_EQ(LabelColour(ControlOf<QLabel>(main, "lblMonitoring")), QColor(0, 0, 0));
    EXPECT_EQ(ControlOf<QPushButton>(main, "cmdMonitor")->text(), QStringLiteral("Stop &Monitoring"));
    EXPECT_EQ(ControlOf<QAction>(tray, "mnuPopUpEntry", 1)->text(), QStringLiteral("Stop &Monitoring"));
    EXPECT_TRUE(pollTimer()->isActive());
    EXPECT_TRUE(store().MonitorState.MonitoringActive);
    EXPECT_TRUE(area.calls.empty()); // the icon waits for the next poll

    // The record must be in the table before SetActiveConnection(0), which picks it by its index.
    // The stored values that follow stand for what a poll would have measured.
    addConnection("MyISP", "modem", "Standard Modem");
    store().MonitorState.ConnectionActive = true;
    store().MonitorState.BytesRcvdCurrent = 2048;
    store().MonitorState.BytesSentCurrent = 512;
    // 61000 ms is one minute and one second, shown below as 00:01:01:000.
    store().MonitorState.DurationCurrent = 61000;
    SetActiveConnection(0);
    UpdateGUI();
    EXPECT_EQ(LabelColour(ControlOf<QLabel>(main, "lblActiveConnection")), QColor(192, 0, 0));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtActiveConnection")->text(),
              QStringLiteral("modem: MyISP - Standard Modem"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvd")->text(), QLocale::system().toString(2048));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtDurationCurrent")->text(), QStringLiteral("00:01:01:000"));
    // While a connection is up, only disconnecting is offered. The idle case further down is the
    // exact opposite.
    EXPECT_FALSE(trayEnabled(3));
    EXPECT_TRUE(trayEnabled(4));
    EXPECT_EQ(trayTip(), QStringLiteral("Plaskit Nettal: Active connection."));

    // The connection ends: the poll folds its counters into the totals.
    store().MonitorState.ConnectionActive = false;
    // Must come before UpdateGUI. It adds the current counters to the totals and zeroes them: the
    // total received goes from 0 to 2048, the total duration from 0 to 61000 ms.
    ResetTransfers(false);
    UpdateGUI();
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvd")->text(), QStringLiteral("0"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesSent")->text(), QStringLiteral("0"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtDurationCurrent")->text(), QStringLiteral("00:00:00:000"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvdTotal")->text(), QLocale::system().toString(2048));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtDurationTotal")->text(), QStringLiteral("00:01:01:000"));
    EXPECT_TRUE(ControlOf<QLineEdit>(main, "txtActiveConnection")->text().isEmpty());
    EXPECT_EQ(LabelColour(ControlOf<QLabel>(main, "lblActiveConnection")), QColor(0, 0, 0));
    EXPECT_TRUE(trayEnabled(3));
    EXPECT_FALSE(trayEnabled(4));
    EXPECT_EQ(trayTip(), QStringLiteral("Plaskit Nettal: No active connection."));
}

TEST_F(MonitoringStateTest, UpdateGuiWithoutMonitoringLeavesTrayEntriesAndIconAlone)
{
    // A connection is up but monitoring is off. Both tray entries stay disabled and no icon call
    // is made, since these follow the connection only while monitoring runs.
    store().MonitorState.ConnectionActive = true;
    UpdateGUI();
    EXPECT_FALSE(trayEnabled(3));
    EXPECT_FALSE(trayEnabled(4));
    EXPECT_TRUE(area.calls.empty());
}

TEST_F(MonitoringStateTest, StoppingWithAConnectionUpAsksFirstAndCancelChangesNothing)
{
    ToggleMonitoringActive(true);
    store().MonitorState.ConnectionActive = true;
    UpdateGUI();
    // Taken after the icon has been set for the active connection, so that any further call during
    // the refused stop would show.
    const std::size_t callsBefore = area.calls.size();

    // Queued first, because the box is opened and answered inside the call that follows.
    answer(MsgAnswer::Cancel);
    ToggleMonitoringActive(false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines,
              QStringList({QStringLiteral("Warning: An active connection has been detected."),
                           QStringLiteral("If monitoring is stopped the transfer of this connection"),
                           QStringLiteral("will no longer be recorded."),
                           QStringLiteral("Press OK to stop monitoring now.")}));
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    // After Cancel everything must be as before: the stored flags, the timer, the button, the tray
    // entries and the icon.
    EXPECT_TRUE(store().MonitorState.MonitoringActive);
    EXPECT_TRUE(store().MonitorState.ConnectionActive);
    EXPECT_TRUE(pollTimer()->isActive());
    EXPECT_EQ(ControlOf<QPushButton>(main, "cmdMonitor")->text(), QStringLiteral("Stop &Monitoring"));
    EXPECT_TRUE(trayEnabled(4));
    EXPECT_EQ(area.calls.size(), callsBefore);

    answer(MsgAnswer::Ok);
    ToggleMonitoringActive(false);
    EXPECT_FALSE(store().MonitorState.MonitoringActive);
    // Stopping also clears the connection flag, as nothing watches the connection any longer.
    EXPECT_FALSE(store().MonitorState.ConnectionActive);
    EXPECT_FALSE(pollTimer()->isActive());
    EXPECT_EQ(ControlOf<QLabel>(main, "lblMonitoring")->text(), QStringLiteral("Monitoring: inactive"));
    EXPECT_EQ(LabelColour(ControlOf<QLabel>(main, "lblMonitoring")), QColor(192, 0, 0));
    EXPECT_EQ(ControlOf<QPushButton>(main, "cmdMonitor")->text(), QStringLiteral("Start &Monitoring"));
    EXPECT_EQ(ControlOf<QAction>(tray, "mnuPopUpEntry", 1)->text(), QStringLiteral("Start &Monitoring"));
    // Without monitoring neither connecting nor disconnecting is offered, unlike the two monitored
    // cases, where one of them is.
    EXPECT_FALSE(trayEnabled(3));
    EXPECT_FALSE(trayEnabled(4));
    EXPECT_EQ(trayTip(), QStringLiteral("Plaskit Nettal: Not monitoring."));
}

TEST_F(MonitoringStateTest, StoppingWithoutAConnectionDoesNotAsk)
{
    ToggleMonitoringActive(true);
    UpdateGUI();
    // Goes through the button this time, which must stop at once when no connection is up.
    ControlOf<QPushButton>(main, "cmdMonitor")->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(store().MonitorState.MonitoringActive);
    EXPECT_FALSE(pollTimer()->isActive());
}

// The status on the session bus follows every switch the user makes with the button or the
// tray menu, also one refused, and nothing else.
TEST_F(MonitoringStateTest, TheUsersSwitchesOfMonitoringAreSignalled)
{
    QSignalSpy fromWindow(main.get(), &frmMain::monitoringToggled);
    QSignalSpy fromTray(tray.get(), &frmSysTray::monitoringToggled);
    ControlOf<QPushButton>(main, "cmdMonitor")->click();
    EXPECT_TRUE(store().MonitorState.MonitoringActive);
    // Set by hand so that the next click leads to the question, which is cancelled. Monitoring
    // stays on, yet the click is signalled: the window's count reaches 2.
    store().MonitorState.ConnectionActive = true;
    answer(MsgAnswer::Cancel);
    ControlOf<QPushButton>(main, "cmdMonitor")->click();
    EXPECT_TRUE(store().MonitorState.MonitoringActive);
    EXPECT_EQ(fromWindow.count(), 2);
    EXPECT_EQ(fromTray.count(), 0);

    // Cleared so that the stop from the tray goes through without a question.
    store().MonitorState.ConnectionActive = false;
    ControlOf<QAction>(tray, "mnuPopUpEntry", 1)->trigger();
    EXPECT_FALSE(store().MonitorState.MonitoringActive);
    ControlOf<QAction>(tray, "mnuPopUpEntry", 0)->trigger(); // Show/Hide
    // Called directly, not through a control, so neither count may move. Show/Hide above must not
    // count either.
    ToggleMonitoringActive(true); // the program's own switch at start-up
    EXPECT_EQ(fromTray.count(), 1);
    EXPECT_EQ(fromWindow.count(), 2);
}

// What the back end has to say about its settings (netdev: Interfaces= naming no interface) is
// shown when monitoring starts, once.
TEST_F(MonitoringStateTest, TheBackEndsStartNoticeShowsOnceWhenMonitoringStarts)
{
    backend->startNotice = {"Warning: Interfaces= in section RemoteAccess names interfaces that do not exist: eth9.",
                            "Nothing is counted for them until they appear."};
    ToggleMonitoringActive(true);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines.value(0),
              QStringLiteral("Warning: Interfaces= in section RemoteAccess names interfaces that do not exist: eth9."));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(store().MonitorState.MonitoringActive);
    // Three more chances for the notice to come back: a start while already active, a stop, and a
    // fresh start. The count of boxes must stay at 1.
    ToggleMonitoringActive(true);
    ControlOf<QPushButton>(main, "cmdMonitor")->click();
    ControlOf<QPushButton>(main, "cmdMonitor")->click();
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// Counts palette changes, the one event that a needless colour assignment would cause.
class PaletteChanges : public QObject {
public:
    // Returns false so that the label still handles the event; the filter only watches.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            ++count;
        return false;
    }
    int count = 0;
};

TEST_F(MonitoringStateTest, UpdateGuiWithAnUnchangedStateTouchesNoControl)
{
    ToggleMonitoringActive(true);
    addConnection("MyISP", "modem", "Standard Modem");
    const QList<QLineEdit*> fields = main->findChildren<QLineEdit*>();
    // Both pictures are tried, because each fills other fields and enables another tray entry.
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        store().MonitorState.ConnectionActive = connected;
        store().MonitorState.BytesRcvdCurrent = connected ? 4096 : 0;
        if (connected)
            SetActiveConnection(0);
        // Brings the controls to the state just stored. Only the second call below is measured, as
        // it finds nothing left to change.
        UpdateGUI();

        // setText would drop a selection even for equal text, so a kept selection proves
        // the field was left alone.
        for (QLineEdit* field : fields)
            field->setSelection(0, 1);
        // Made anew in each round, so its count starts at 0, and installed after the first update,
        // whose colour changes are not to be counted. Qt drops the filter when this object is
        // destroyed at the end of the round.
        PaletteChanges palettes;
        for (QLabel* label : main->findChildren<QLabel*>())
            label->installEventFilter(&palettes);
        QSignalSpy connectChanged(ControlOf<QAction>(tray, "mnuPopUpEntry", 3), &QAction::changed);
        QSignalSpy disconnectChanged(ControlOf<QAction>(tray, "mnuPopUpEntry", 4), &QAction::changed);
        // Compared afterwards, as a repeated icon call with the same data would otherwise go
        // unnoticed.
        const std::size_t calls = area.calls.size();

        UpdateGUI();
        // An empty field cannot hold a selection, so one is expected exactly where there is text.
        // Without a connection, the active connection field is such an empty one.
        for (QLineEdit* field : fields)
            EXPECT_EQ(field->hasSelectedText(), !field->text().isEmpty()) << field->text().toStdString();
        EXPECT_EQ(palettes.count, 0);
        EXPECT_EQ(connectChanged.count(), 0);
        EXPECT_EQ(disconnectChanged.count(), 0);
        EXPECT_EQ(area.calls.size(), calls);
    }
}

} // namespace
} // namespace nettal
