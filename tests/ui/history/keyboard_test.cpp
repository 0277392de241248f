// The history window without a mouse and through a screen reader's eyes.

#include "history_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStackedWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace nettal {
namespace {

class HistoryKeyboardTest : public test::HistoryFixture {
protected:
    // The import comes first so that the log has lines to walk. Its message boxes are cleared
    // because the tests count boxes from zero, and the window must be active before the
    // application reports a focus widget.
    void showWithRecords()
    {
        writeIni(test::RecordsFile({{"3/8/2024|9:05:07 AM", "10", "20", "30", "10.0.0.1"},
                                    {"3/9/2024|9:05:07 AM", "11", "21", "31", "10.0.0.2"}}));
        importRunningFile();
        boxes.clear();
        history->show();
        history->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(history.get()));
    }
    // Without an accessible interface the name is empty, so a comparison fails instead of
    // dereferencing null.
    static QString accessibleName(QWidget* widget)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name) : QString();
    }
};

// Keyboard only: Tab walks the layout (view choice, the view, the settings column, Cancel),
// Return on a log line shows its details, Escape closes the window as Cancel does.
TEST_F(HistoryKeyboardTest, TabReturnAndEscapeWorkTheWindow)
{
    showWithRecords();
    frmHistory& w = *history;
    w.optStatistics->setFocus();
    // Focus alone need not check a radio button; Space does, and that brings the statistics page
    // to the front before the walk starts.
    QTest::keyClick(w.optStatistics, Qt::Key_Space);
    ASSERT_EQ(w.views->currentWidget(), w.frameStatistics);
    // The controls of the other pages are missing here because a stacked widget hides them, and
    // Tab passes over hidden widgets.
    QWidget* const expected[] = {
        w.lvwCompleteLog, w.txtCurrentStart, w.cmdSetStart, w.txtCurrentStop,  w.cmdSetStop,
        w.cmdExport,      w.cboChartType,    w.cboDataType, w.cboTransferUnit, w.cboDataToShow,
        w.chkShowXLines,  w.chkShowYLines,   w.cmdImport,   w.cmdCancel,
    };
    for (QWidget* next : expected) {
        // The key goes to whatever has the focus now, so one wrong stop also shifts the stops
        // after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << next->metaObject()->className() << " " << accessibleName(next).toStdString();
    }

    w.lvwCompleteLog->setFocus();
    // Two presses end on the second and last record whether or not the list already had a current
    // line.
    QTest::keyClick(w.lvwCompleteLog, Qt::Key_Down);
    QTest::keyClick(w.lvwCompleteLog, Qt::Key_Down);
    QTest::keyClick(w.lvwCompleteLog, Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text().contains(QStringLiteral("3/9/2024"))) << boxes.shown[0].text().toStdString();
    // The keypad's Enter has a key code of its own, apart from Return, and must open the details
    // too.
    QTest::keyClick(w.lvwCompleteLog, Qt::Key_Enter);
    EXPECT_EQ(boxes.shown.size(), 2u);

    // The key is sent to the list, so it has to get through the list to close the window.
    QTest::keyClick(w.lvwCompleteLog, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// Every field and list is announced by its own label, and the window as a frame.
TEST_F(HistoryKeyboardTest, ControlsAreNamedByTheirLabelsAndTheWindowIsAFrame)
{
    showWithRecords();
    frmHistory& w = *history;
    // The names are the label texts without their closing colon.
    const struct {
        QWidget* control;
        QLabel* label;
        const char* name;
    } cases[] = {
        {w.lvwCompleteLog, w.lblCompleteLog, "Complete log"},
        {w.txtCurrentStart, w.lblCurrentStart, "Current start"},
        {w.txtCurrentStop, w.lblCurrentStop, "Current stop"},
        {w.txtStatisticsIP, w.lblStatisticsIP,
         "This is a list with all different IP addresses that have been recorded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The buddy is checked apart from the name, since a name could also be set directly on the
        // control.
        EXPECT_EQ(c.label->buddy(), c.control);
        EXPECT_EQ(accessibleName(c.control), QLatin1String(c.name));
    }
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(history.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Plaskit Nettal - History"));
}

} // namespace
} // namespace nettal
