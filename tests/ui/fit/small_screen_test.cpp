// Every window on a 1280x720 screen at scale factor 2 (640x360 device-independent pixels), in
// English and in German: each fits the available area, every button outside a scroll area lies
// inside its window, and every button inside one can be scrolled into view.

#include "windows_fixture.h"

#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"
#include "ui/window_placement.h"
#include "support/ui/window_controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

class SmallScreenTest : public WindowsInLanguage {
protected:
    void SetUp() override
    {
        WindowsInLanguage::SetUp();
        InstallScreenFit(qApp);
    }

    // Shows the window and checks it against the screen.
    void expectFits(QWidget* window, const char* name)
    {
        SCOPED_TRACE(name);
        if (!window->isVisible())
            window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        const QRect available = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(available.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " minimum "
            << window->minimumSizeHint().width() << "x" << window->minimumSizeHint().height();
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(window) || button->window() != window)
                continue;
            SCOPED_TRACE(button->text().toStdString());
            QWidget* visibleIn = window;
            for (QWidget* up = button->parentWidget(); up && up != window; up = up->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                    scroll->ensureWidgetVisible(button, 0, 0);
                    visibleIn = scroll->viewport();
                    break;
                }
            const QRect shown(button->mapTo(visibleIn, QPoint()), button->size());
            EXPECT_TRUE(visibleIn->rect().contains(shown))
                << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " in "
                << visibleIn->width() << "x" << visibleIn->height();
        }
    }
};

TEST_P(SmallScreenTest, EveryWindowAndEveryButtonFits)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->devicePixelRatio(), 2.0) << "run on the screen of screen-1280x720.json";
    ASSERT_EQ(screen->availableGeometry().size(), QSize(640, 360));

    expectFits(main.get(), "main");
    ShowDialogOver(options.get(), main.get());
    expectFits(options.get(), "options");
    expectFits(statistics.get(), "statistics");
    warning->ShowWarning();
    expectFits(warning.get(), "warning");

    writeIni(QByteArray("[Settings]\r\nLastDateStamp=2\r\nDateStamp1=18.03.2024|10:00:00\r\n"
                        "DateStamp2=19.03.2024|11:00:00\r\n[18.03.2024|10:00:00]\r\nSent=123456789012\r\n"
                        "Rcvd=987654321098\r\nDuration=3725123\r\nIPAddress=10.0.0.1\r\n[19.03.2024|11:00:00]\r\n"
                        "Sent=223456789012\r\nRcvd=1987654321098\r\nDuration=7725123\r\n"
                        "IPAddress=2001:db8::1;192.168.100.200\r\n"));
    store().IniFileName = iniPath();
    // A limit and what this run counted give the by-period view its share of the limit, a long
    // line in German.
    store().Settings.TransferLimit = 1;
    store().Settings.TransferLimitValue = Fixed64::fromInt(1000);
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(15082);
    boxes.answerNext(MsgAnswer::Yes);
    history->show();
    history->cmdImport_Click();
    for (const char* view : {"optHistory", "optStatistics", "optStatisticsIP", "optByPeriod"}) {
        ControlOf<QRadioButton>(history, view)->click();
        expectFits(history.get(), view);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SmallScreenTest, ::testing::Values("en", "de"));

} // namespace
} // namespace nettal::test
