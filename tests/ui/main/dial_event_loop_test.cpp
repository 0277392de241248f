// A dial through pppd that takes a while: the window, the tray and the polls go on meanwhile.

#include "main_window_fixture.h"

#include "monitor/backends/pppd/pppd_backend.h"
#include "store/monitor_state.h"
#include "support/monitor/pppd_stand_in.h"
#include "support/ui/window_controls.h"
#include "ui/main/main_window.h"
#include "ui/main/main_gui.h"
#include "ui/tray/sys_tray.h"
#include "store/store_state.h"

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;

// The windows come from the fixture, the interfaces and the pppd with its planned behaviour from
// PppdStandIn.
class DialEventLoopTest : public test::MainWindowFixture, public test::PppdStandIn {};

TEST_F(DialEventLoopTest, PollsCountAndTheTrayAnswersWhileADialIsOutstanding)
{
    ASSERT_TRUE(ready());
    // A link started elsewhere (`pon backup.line`) carries traffic while isp is dialled.
    addPppInterface("ppp3", 12, 5000, 700);
    addPppInterface("ppp6", 22, 0, 0);
    plan("up ppp3");
    QProcess pon;
    pon.setStandardOutputFile(QProcess::nullDevice());
    pon.start(path("pppd"), {QStringLiteral("call"), QStringLiteral("backup.line")});
    ASSERT_TRUE(pon.waitForFinished(10000));
    SetRemoteAccessBackend(std::make_unique<PppdBackend>(paths()));
    // The scripted back end has just been replaced, so the fixture's pointer to it is given up.
    backend = nullptr;
    ASSERT_TRUE(PreInitGUI());
    // Short enough for several polls within the 500 ms before the check below.
    pollTimer()->setInterval(50);
    ToggleMonitoringActive(true);
    connectionList()->setCurrentIndex(connectionList()->findText(QStringLiteral("isp")));

    plan("up ppp6 1");
    std::uint64_t countedDuringTheDial = 0;
    bool windowToggled = false;
    // This runs only from an event loop. If the click below blocked without running one, the
    // lambda would come too late and the values would stay 0 and false.
    QTimer::singleShot(500, [&] {
        countedDuringTheDial = store().MonitorState.BytesRcvdCurrent;
        main->show();
        tray->mnuPopUpEntry_Click(0); // Show/Hide
        windowToggled = main->isHidden();
        // Made while the first click is still being handled, so it must be refused with error 756
        // and not start another dial.
        ControlOf<QPushButton>(main, "cmdConnect")->click(); // a second dial meanwhile
    });
    ControlOf<QPushButton>(main, "cmdConnect")->click();

    EXPECT_EQ(countedDuringTheDial, 5000u) << "no poll counted the other link during the dial";
    EXPECT_TRUE(windowToggled) << "the tray menu did not answer during the dial";
    EXPECT_EQ(boxes.countContaining(QStringLiteral("Error: RasDial failed with 756:")), 1);
    EXPECT_EQ(boxes.countContaining(QStringLiteral("This connection is already being dialled.")), 1);
    // Counts every dial failure. One in all means that the refused second click is the only one,
    // so the first dial connected.
    EXPECT_EQ(boxes.countContaining(QStringLiteral("Error: RasDial failed with")), 1) << "the dial itself failed";
    ToggleMonitoringActive(false);
}

} // namespace
} // namespace nettal
