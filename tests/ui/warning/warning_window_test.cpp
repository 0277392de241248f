// The limit warning window: its texts and its three buttons.

#include "store/monitor_state.h"
#include "support/monitor/scripted_backend.h"
#include "support/store/store_fixture.h"
#include "support/ui/window_controls.h"
#include "ui/warning/warning_window.h"
#include "store/store_state.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

// Drives the limit warning dialog with simulated clicks, key presses and window calls, then checks
// the window's state, the armed flag in the store and what the backend recorded. Before each test
// the fixture installs a scripted backend with one link and builds a fresh frmWarning, so no
// window state carries over between tests. A typical test calls ShowWarning, uses one button or
// close route and checks the result. Cancel hides the window and clears the flag, while Disconnect
// and Reset leave it open. Checks of size and focus first wait until the window is exposed or
// active.
class WarningWindow : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes up before the backend and the window, and TearDown takes them
        // down in the opposite order.
        StoreFixture::SetUp();
        // One connected link.
        backend = &InstallScriptedBackend();
        backend->entryNames = {"MyISP"};
        backend->addLink(1, "MyISP");
        window = std::make_unique<frmWarning>();
    }
    void TearDown() override
    {
        // Left to the member's own destructor, the window would outlive StoreFixture::TearDown.
        window.reset();
        StoreFixture::TearDown();
    }
    // Not owned: it points at the object InstallScriptedBackend returned, and nothing here deletes
    // it.
    ScriptedBackend* backend = nullptr;
    std::unique_ptr<frmWarning> window;
};

TEST_F(WarningWindow, ShowsItsCaptionControlsAndDescription)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Plaskit Nettal - Transfer warning"));
    EXPECT_EQ(ControlOf<QLabel>(window, "lblTransferLimit")->text(), QStringLiteral("Transfer limit reached!"));
    struct Button {
        QPushButton* button;
        QString caption;
        QString toolTip;
    } buttons[] = {
        {ControlOf<QPushButton>(window, "cmdReset"), QStringLiteral("&Reset"),
         QStringLiteral("Reset the overall transfer values")},
        {ControlOf<QPushButton>(window, "cmdDisconnect"), QStringLiteral("&Disconnect"),
         QStringLiteral("Hang up (disconnect) the current active connection")},
        {ControlOf<QPushButton>(window, "cmdCancel"), QStringLiteral("&Cancel"),
         QStringLiteral("Ignore the message (and close this dialog)")},
    };
    for (const Button& b : buttons) {
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(b.button->toolTip(), b.toolTip);
    }
    EXPECT_EQ(frmWarning::DescriptionText(),
              QStringLiteral("The transfer limit that has been setup has been reached. If \"HangUp\" was selected "
                             "the connection has been automatically disconnected.\r\nIf you want to disconnect "
                             "manually now press the \"Disconnect\" button. If you want to reset the overall "
                             "transfer now press the \"Reset\" button."));
    // The one line break makes two paragraphs.
    const QStringList paragraphs =
        ControlOf<QPlainTextEdit>(window, "txtDescription")->toPlainText().split(QLatin1Char('\n'));
    // The "\r\n" of the description comes back as a single '\n'. The ASSERT stops the test before
    // paragraphs[0] and [1] are read from a shorter list.
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_TRUE(paragraphs[0].startsWith(QStringLiteral("The transfer limit")));
    EXPECT_TRUE(paragraphs[1].startsWith(QStringLiteral("If you want to disconnect")));
    EXPECT_TRUE(ControlOf<QPlainTextEdit>(window, "txtDescription")->isReadOnly());
    EXPECT_NE(window->layout(), nullptr);
}

TEST_F(WarningWindow, CancelDisarmsTheWarningAndHides)
{
    window->ShowWarning();
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(ControlOf<QPushButton>(window, "cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // The flag is not set by hand here. The Disconnect test starts the same way and finds it true,
    // so the click is what cleared it.
    EXPECT_FALSE(store().MonitorState.LimitWarningArmed);
}

// Escape and the window frame's close command are Cancel too.
TEST_F(WarningWindow, EscapeAndTheFrameCloseCancel)
{
    for (const bool viaFrame : {false, true}) {
        SCOPED_TRACE(viaFrame ? "window frame" : "Escape");
        // Armed anew on each pass, because the pass before has just cleared it and the check below
        // would hold without any cancel.
        store().MonitorState.LimitWarningArmed = true;
        window->ShowWarning();
        if (viaFrame)
            window->close();
        else
            QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(store().MonitorState.LimitWarningArmed);
    }
}

// The caption has room in the title bar and the whole description shows without scrolling.
TEST_F(WarningWindow, IsSizedToShowItsCaptionAndWholeText)
{
    window->ShowWarning();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();
    // Asks for a quarter more than the bare text: a caption 200 pixels wide needs a window of at
    // least 250. Multiplying before dividing keeps the integer result from being cut to the plain
    // width.
    EXPECT_GE(window->width(), window->fontMetrics().horizontalAdvance(window->windowTitle()) * 5 / 4);
    // A maximum of 0 means the scroll bar has no range, so no line of the text lies outside the
    // view.
    EXPECT_EQ(ControlOf<QPlainTextEdit>(window, "txtDescription")->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(ControlOf<QPlainTextEdit>(window, "txtDescription")->verticalScrollBar()->isVisible());
}

// A dialog of its owner, opened over the middle of it; while it stays open it stays put.
TEST_F(WarningWindow, OpensCentredOverItsOwner)
{
    QWidget owner;
    owner.resize(500, 300);
    const QRect area = owner.screen()->availableGeometry();
    // Half of 500 x 300 is 250 x 150, so the owner sits about mid-screen, away from the edges that
    // could push a centred dialog aside.
    owner.move(area.center() - QPoint(250, 150));
    owner.show();
    frmWarning dialog(&owner);
    dialog.ShowWarning();
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);
    const QPoint offset = dialog.frameGeometry().center() - owner.frameGeometry().center();
    // The length is |x| + |y|, which leaves room for the rounding of odd sizes: an offset of (1,
    // 1) passes, (2, 1) does not.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    const QPoint moved = dialog.pos() + QPoint(20, 20);
    dialog.move(moved);
    dialog.ShowWarning();
    EXPECT_EQ(dialog.pos(), moved);
}

// Every poll over the limit asks for the warning again: an open one keeps its place, its
// state and the focus where the user put them.
TEST_F(WarningWindow, RepeatedPollsLeaveAnOpenWarningAsItIs)
{
    QWidget elsewhere;
    elsewhere.show();
    window->ShowWarning();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QPoint moved = window->pos() + QPoint(30, 10);
    window->move(moved);
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    for (int poll = 0; poll < 3; ++poll) {
        window->ShowWarning();
        // Lets a queued move or activation take effect inside the loop, so that it shows in the
        // checks below.
        QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::activeWindow(), &elsewhere);
    EXPECT_EQ(window->pos(), moved);
    window->showMinimized();
    window->ShowWarning();
    EXPECT_TRUE(window->isMinimized());
}

TEST_F(WarningWindow, DisconnectHangsUpAndStaysOpen)
{
    window->ShowWarning();
    QTest::mouseClick(ControlOf<QPushButton>(window, "cmdDisconnect"), Qt::LeftButton);
    // Link 1 is the one SetUp added. Comparing the whole list also catches a second hang-up.
    EXPECT_EQ(backend->hungUp, std::vector<std::uint32_t>{1});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(store().MonitorState.LimitWarningArmed);
}

TEST_F(WarningWindow, ResetAsksFirstAndStaysOpen)
{
    store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(123);
    window->ShowWarning();
    boxes.answerNext(MsgAnswer::No);
    QTest::mouseClick(ControlOf<QPushButton>(window, "cmdReset"), Qt::LeftButton);
    // The No queued above answers the first question, so the total is still there. The second
    // click has no queued answer and relies on the fixture's default one letting the reset go
    // ahead.
    EXPECT_EQ(store().MonitorState.BytesRcvdTotal, Fixed64::fromInt(123));
    QTest::mouseClick(ControlOf<QPushButton>(window, "cmdReset"), Qt::LeftButton);
    EXPECT_EQ(store().MonitorState.BytesRcvdTotal, Fixed64());
    EXPECT_EQ(boxes.countContaining(QStringLiteral("Are you really sure you want to reset the (overall) values?")), 2);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace nettal::test
