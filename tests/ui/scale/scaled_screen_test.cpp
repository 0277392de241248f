// Every window on a 1600x1200 screen at scale factor 2: 800x600 device-independent pixels,
// less than the history window once asked for.

#include "support/store/store_fixture.h"
#include "ui/history/history_window.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/statistics/statistics_window.h"
#include "ui/warning/warning_window.h"
#include "ui/window_placement.h"

#include <QApplication>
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

} // namespace
} // namespace nettal
