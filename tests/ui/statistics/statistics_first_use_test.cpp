// The statistics window made on first use: the figures the poll gathered before it existed are
// there when it opens, and it goes on from them.

#include "app/app_monitor_ui.h"
#include "monitor/backends/simulated/simulated_backend.h"
#include "monitor/derived_connected_state.h"
#include "monitor/poll.h"
#include "monitor/ras_layer.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "support/store/store_fixture.h"
#include "support/ui/window_controls.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/statistics/statistics_window.h"
#include "ui/statistics/statistics_model.h"
#include "monitor/remote_access_state.h"
#include "store/store_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace nettal::test {
namespace {

using Section = StatisticsModel::Section;

// The program as it starts: the main window and the poll over the simulated line, no
// statistics window yet.
class StatisticsOnFirstUse : public StoreFixture {
protected:
    // The line is dialled and the shared state cleared before the main window and the monitor
    // adapter are hooked in, so the first poll finds one connection already up and nothing left
    // over from an earlier test.
    void SetUp() override
    {
        StoreFixture::SetUp();
        SimulatedConfig config;
        config.dialDelayMs = 0;
        config.rcvdPerSecond = 40000;
        config.sentPerSecond = 4000;
        auto sim = std::make_unique<SimulatedBackend>(config, folder() + QStringLiteral("/NettalSim.ini"));
        std::uint32_t id = 0;
        // The dial fills in id, which NoteDialledHere needs below, and it has to come before the
        // move, after which sim is null.
        ASSERT_EQ(sim->dial("Simulated ISP", {}, id), 0);
        SetRemoteAccessBackend(std::move(sim));
        platform().internetState = &SystemInternetState();
        remoteAccess().RasConnections.clear();
        ResetPollState();
        // The model belongs to the whole program and not to a window, so a section enabled by one
        // test would still be on in the next without this.
        ProgramStatisticsModel() = StatisticsModel{};
        main = std::make_unique<frmMain>();
        forms().main = main.get();
        SetMonitorUi(&adapter);
        store().MonitorState.MonitoringActive = true;
        store().MonitorState.DialedHere = true;
        NoteDialledHere(id); // our own line: no first-poll question
    }
    // The adapter is unhooked first, while the windows it may reach still exist; the backend goes
    // last, after the poll state that was built on it.
    void TearDown() override
    {
        SetMonitorUi(nullptr);
        // The window made by the button has no owner in this fixture, so it is deleted here,
        // before forms() is cleared and the pointer lost. It is null when no test step opened it,
        // which delete accepts.
        delete forms().statistics;
        forms() = Forms{};
        main.reset();
        ProgramStatisticsModel() = StatisticsModel{};
        remoteAccess().RasConnections.clear();
        ResetPollState();
        SetRemoteAccessBackend(nullptr);
        StoreFixture::TearDown();
    }
    // Runs one poll by calling the timer's handler directly. The clock moves first, so each poll
    // sees two more seconds of line: 80000 bytes received and 8000 sent.
    void poll()
    {
        clock.advanceMs(2000);
        timUpdateStats_Timer();
    }
    // As the user opens it: the main window's Statistics button.
    frmStatistics* open()
    {
        main->show();
        QTest::mouseClick(ControlOf<QPushButton>(main, "cmdStatistics"), Qt::LeftButton);
        return forms().statistics;
    }

    AppMonitorUi adapter;
    std::unique_ptr<frmMain> main;
};

// The sections are enabled in the model itself, because the check boxes that normally do it do not
// exist yet.
TEST_F(StatisticsOnFirstUse, SectionsFilledBeforeTheWindowExistedShowWhenItOpens)
{
    store().Settings.LogIPAddress = 1;
    ProgramStatisticsModel().setEnabled(Section::ActiveConnection, true);
    ProgramStatisticsModel().setEnabled(Section::InternetState, true);
    // Two polls are needed: the first fills the section before the address is looked up, so host
    // name and address arrive with the second.
    poll();
    poll();
    ASSERT_TRUE(store().MonitorState.ConnectionActive);
    ASSERT_EQ(forms().statistics, nullptr) << "no window before it is opened";

    frmStatistics* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(ControlOf<QCheckBox>(window, "chkActiveConnection")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(window, "chkInternetState")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtConnectDuration")->text(), QStringLiteral("4000"));
    // After 4 seconds 160000 and 16000 bytes have passed; in frames of 1500 that is 106.7 and
    // 10.7, rounded up to 107 and 11.
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtFrames")->text(), QStringLiteral("107 / 11"));
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtBitrate")->text(), QStringLiteral("56000"));
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtHostName")->text(), QStringLiteral("testhost"));
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtIPAddress")->text(), QStringLiteral("192.0.2.7"));
    EXPECT_TRUE(ControlOf<QCheckBox>(window, "chkConnected")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(window, "chkRASUsed")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtConnectionName")->text(), QStringLiteral("Simulated ISP"));
    const QString stamp = ControlOf<QLabel>(window, "lblTimeStamp")->text();
    EXPECT_TRUE(stamp.startsWith(QStringLiteral("Updated at: "))) << stamp.toStdString();

    // Made, it follows each poll like the window made at start.
    poll();
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtConnectDuration")->text(), QStringLiteral("6000"));
    // A click on Enable: the time stamp starts again, the figures stay.
    ControlOf<QCheckBox>(window, "chkActiveConnection")->click();
    // The click has to reach the model too, since that is what decides whether the next poll fills
    // the section.
    EXPECT_FALSE(ProgramStatisticsModel().enabled(Section::ActiveConnection));
    EXPECT_EQ(ControlOf<QLabel>(window, "lblTimeStamp")->text(), QStringLiteral("Updated at: (Not yet obtained.)"));
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtConnectDuration")->text(), QStringLiteral("6000"));
    poll();
    // The line is now 8000 ms old, but with the section off the field keeps the figure of the
    // third poll.
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtConnectDuration")->text(), QStringLiteral("6000"));
    EXPECT_TRUE(boxes.shown.empty());
}

// The line is up and polled just as in the test above, but with both sections off the model
// gathers nothing, so the window opens with its initial texts.
TEST_F(StatisticsOnFirstUse, NeverEnabledItOpensAsAtStart)
{
    poll();
    poll();
    frmStatistics* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(ControlOf<QCheckBox>(window, "chkActiveConnection")->isChecked());
    EXPECT_FALSE(ControlOf<QCheckBox>(window, "chkInternetState")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtFrames")->text(), QString());
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtHostName")->text(), QStringLiteral("(not obtained)"));
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtConnectionName")->text(), QStringLiteral("(not obtained)"));
    EXPECT_FALSE(ControlOf<QCheckBox>(window, "chkConnected")->isChecked());
    EXPECT_EQ(ControlOf<QLabel>(window, "lblTimeStamp")->text(), QStringLiteral("Updated at: (Not yet obtained.)"));
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace nettal::test
