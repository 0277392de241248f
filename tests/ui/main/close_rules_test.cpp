/*
 * Checks what the different ways of closing the main window do. The close box hides it, Quit is
 * refused while monitoring is on, and a system request goes through regardless. Unloading runs
 * ShutDownHandler, which the fixture replaces with a counter so that a shutdown can be observed
 * without ending the test program.
 */
#include "main_window_fixture.h"

#include "core/run_time_error.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "ui/forms.h"
#include "ui/main/main_gui.h"
#include "ui/main/main_window.h"
#include "ui/tray/sys_tray.h"
#include "support/ui/window_controls.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace nettal {
namespace {

using test::ControlOf;
using test::MainWindowFixture;

class CloseRulesTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base fixture creates the window, so it must run before the handler is replaced.
        MainWindowFixture::SetUp();
        main->ShutDownHandler = [this] { ++shutDowns; };
        main->show();
    }
    int shutDowns = 0;
};

TEST_F(CloseRulesTest, TheCloseBoxOnlyHidesTheWindowAndMonitoringGoesOn)
{
    ToggleMonitoringActive(true);
    // close() returns false because the window refuses the close event, although it hides itself.
    EXPECT_FALSE(main->close());
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->isUnloaded());
    EXPECT_TRUE(store().MonitorState.MonitoringActive);
    // No removal request reached the tray, so the icon stays available to bring the window back.
    EXPECT_EQ(area.countOf(shell::NIM_DELETE), 0);
    EXPECT_EQ(shutDowns, 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CloseRulesTest, QuitWhileMonitoringIsRefusedAndShowsTheWindow)
{
    ToggleMonitoringActive(true);
    // Hidden first, so that its being visible afterwards proves that the refusal brought it up.
    main->hide();
    ControlOf<QPushButton>(main, "cmdQuit")->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines,
              QStringList({QStringLiteral("Warning: Monitoring is still active."),
                           QStringLiteral("Please de-activate monitoring before quit.")}));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->isUnloaded());
    EXPECT_EQ(shutDowns, 0);

    // The tray menu's Quit follows the same rule.
    ControlOf<QAction>(tray, "mnuPopUpEntry", 6)->trigger();
    // One more box than before, so the second refusal was reported too.
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(shutDowns, 0);
}

TEST_F(CloseRulesTest, QuitWithMonitoringOffShutsDownOnce)
{
    ControlOf<QPushButton>(main, "cmdQuit")->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(shutDowns, 1);
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_FALSE(main->isVisible());
    // A second unload returns false and leaves the count at 1, so the shutdown work cannot run
    // twice.
    EXPECT_FALSE(main->Unload(UnloadMode::AppUnload));
    EXPECT_EQ(shutDowns, 1);
}

TEST_F(CloseRulesTest, TheSystemsRequestProceedsEvenWhileMonitoring)
{
    ToggleMonitoringActive(true);
    EXPECT_TRUE(main->Unload(UnloadMode::SystemRequest));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(shutDowns, 1);
    EXPECT_TRUE(main->isUnloaded());
}

TEST_F(CloseRulesTest, AFailingShutdownIsReportedAndTheWindowStillUnloads)
{
    // The handler raises an error in the middle of unloading. It must end up in a box naming
    // Form_Unload and not escape to the caller, and the unload still returns true.
    main->ShutDownHandler = [] { raiseOverflow(); };
    EXPECT_TRUE(main->Unload(UnloadMode::AppUnload));
    EXPECT_EQ(boxes.countContaining(QStringLiteral("occured in function \"Form_Unload\".")), 1);
    EXPECT_TRUE(main->isUnloaded());
}

TEST_F(CloseRulesTest, WithoutATrayHostEveryHideMinimisesInstead)
{
    // Without a tray icon a hidden window could not be reached again, so it is minimised and stays
    // visible.
    area.trayAvailable = false;
    const struct {
        const char* how;
        std::function<void()> hide;
    } hides[] = {
        {"close box", [this] { main->close(); }},
        {"start-up minimise", [] { ToggleFormVisibility(forms().main, false); }},
        {"tray Show/Hide", [this] { ControlOf<QAction>(tray, "mnuPopUpEntry", 0)->trigger(); }},
    };
    for (const auto& h : hides) {
        SCOPED_TRACE(h.how);
        // Each way starts from a restored window, because the one before it left the window
        // minimised.
        ToggleFormVisibility(main.get(), true);
        ASSERT_TRUE(main->isVisible());
        ASSERT_FALSE(main->isMinimized());
        h.hide();
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(main->isMinimized());
    }
    // Showing it again restores it.
    ToggleFormVisibility(main.get(), true);
    EXPECT_FALSE(main->isMinimized());

    // With a tray host the same commands hide the window.
    area.trayAvailable = true;
    // The same menu entry works as a toggle: this call hides the window and the next shows it.
    ControlOf<QAction>(tray, "mnuPopUpEntry", 0)->trigger();
    EXPECT_FALSE(main->isVisible());
    ControlOf<QAction>(tray, "mnuPopUpEntry", 0)->trigger();
    EXPECT_TRUE(main->isVisible());
}

} // namespace
} // namespace nettal
