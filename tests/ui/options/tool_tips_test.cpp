// Long tool tips wrap at a readable width; short ones and the text a control holds stay as they are.

#include "options_fixture.h"
#include "ui/tool_tip_wrap.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

class ToolTipsTest : public OptionsFixture {};

TEST_F(ToolTipsTest, LongTipsOfTheOptionsWrapShortOnesStayOneLine)
{
    InstallToolTipWrap(qApp);
    options->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    int longTips = 0;
    for (QWidget* control : options->findChildren<QWidget*>()) {
        const QString tip = control->toolTip();
        if (tip.isEmpty() || !control->isVisible())
            continue;
        SCOPED_TRACE(tip.toStdString());
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(control, &help);
        ASSERT_TRUE(QToolTip::isVisible());
        const bool wraps = tip.size() > ToolTipWrapFrom;
        EXPECT_EQ(QToolTip::text() != tip, wraps);
        EXPECT_EQ(control->toolTip(), tip); // the control keeps its text
        if (wraps) {
            ++longTips;
            QLabel* shown = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible())
                    shown = qobject_cast<QLabel*>(w);
            ASSERT_NE(shown, nullptr);
            // More than one line, and no wider than half the screen.
            EXPECT_GT(shown->height(), 2 * shown->fontMetrics().height());
            EXPECT_LE(shown->width(), shown->screen()->availableGeometry().width() / 2);
        }
        QToolTip::hideText();
    }
    EXPECT_GT(longTips, 3);
}

} // namespace
} // namespace nettal::test
