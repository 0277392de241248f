// Every window on a 1600x1200 screen at scale factor 2: 800x600 device-independent pixels,
// less than the history window once asked for.

#include "support/store/store_fixture.h"
#include "platform/message_boxes.h"
#include "store/store_state.h"
#include "ui/history/history_window.h"
#include "ui/history/period_view.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/statistics/statistics_window.h"
#include "ui/warning/warning_window.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace nettal {
namespace {

class ScaledScreenTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        InstallScreenFit(qApp);
    }
};

TEST_F(ScaledScreenTest, EveryWindowFitsTheAvailableArea)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->devicePixelRatio(), 2.0) << "run on the scaled screen of screen-1600x1200.json";
    const QRect area = screen->availableGeometry();
    ASSERT_EQ(area.size(), QSize(800, 600));

    auto main = std::make_unique<frmMain>();
    auto* options = new frmOptions(main.get());
    auto* warning = new frmWarning(main.get());
    auto history = std::make_unique<frmHistory>();
    auto statistics = std::make_unique<frmStatistics>();
    // A window placed partly off the screen is brought back onto it when shown.
    history->move(-100, -50);

    main->show();
    ShowDialogOver(options, main.get());
    history->show();
    statistics->show();
    warning->ShowWarning();
    const struct {
        QWidget* window;
        const char* name;
    } windows[] = {{main.get(), "main"},
                   {options, "options"},
                   {history.get(), "history"},
                   {statistics.get(), "statistics"},
                   {warning, "warning"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
        const QRect frame = w.window->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
    // The history's first size comes from its content and the screen: it fills a good share
    // of this small screen without passing its edge.
    EXPECT_GE(history->width(), area.width() * 2 / 3 - 4);
    EXPECT_GE(history->height(), area.height() * 2 / 3 - 4);
}

// Imported records widen the window until the log shows every column, its header included, and
// the totals by period widen it likewise,
// while the screen has room: no column hides behind a scroll bar beside unused screen.
TEST_F(ScaledScreenTest, TheListsShowEveryColumnWhereTheScreenHasRoom)
{
    writeIni(QByteArray("[Settings]\r\nLastDateStamp=1\r\nDateStamp1=18.03.2024|10:00:00 AM\r\n"
                        "[18.03.2024|10:00:00 AM]\r\nSent=123456789\r\nRcvd=987654321\r\n"
                        "Duration=3725123\r\nIPAddress=192.168.100.200\r\n"));
    store().IniFileName = iniPath();
    auto history = std::make_unique<frmHistory>();
    history->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history.get()));
    boxes.answerNext(MsgAnswer::Yes);
    history->cmdImport_Click();
    history->optStatistics_Click();
    QApplication::processEvents();

    auto* log = history->findChild<QTreeView*>(QStringLiteral("lvwCompleteLog"));
    ASSERT_NE(log, nullptr);
    EXPECT_LE(log->header()->length(), log->viewport()->width());
    EXPECT_FALSE(log->horizontalScrollBar()->isVisible());
    for (int column = 0; column < log->model()->columnCount(); ++column)
        EXPECT_GE(log->header()->sectionSize(column), log->header()->sectionSizeHint(column)) << column;
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(history->frameGeometry()));

    // So does the table of totals by period, once that view is shown in a window just opened.
    history.reset();
    auto byPeriod = std::make_unique<frmHistory>();
    byPeriod->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(byPeriod.get()));
    byPeriod->optByPeriod_Click();
    QApplication::processEvents();
    auto* periods = byPeriod->findChild<PeriodView*>()->lvwPeriods;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(periods->header()->length() <= periods->viewport()->width()
                || byPeriod->frameGeometry().width() == available.width())
        << periods->header()->length() << " in " << periods->viewport()->width();
    EXPECT_TRUE(available.contains(byPeriod->frameGeometry()));
}

} // namespace
} // namespace nettal
