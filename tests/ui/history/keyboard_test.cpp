// The history window without a mouse and through a screen reader's eyes.

#include "history_fixture.h"
#include "support/ui/window_controls.h"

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

using test::ControlOf;

// The tests share one start: two imported records in a shown, active window. They differ in which
// keys they send or what they ask of the accessibility interface.
class HistoryKeyboardTest : public test::HistoryFixture {
protected:
    void showWithRecords()
    {
        writeIni(test::RecordsFile({{"3/8/2024|9:05:07 AM", "10", "20", "30", "10.0.0.1"},
                                    {"3/9/2024|9:05:07 AM", "11", "21", "31", "10.0.0.2"}}));
        importRunningFile();
        // Drops the boxes kept so far, so that the tests count only those their own key presses
        // open.
        boxes.clear();
        history->show();
        history->activateWindow();
        // Keyboard focus exists only in an active window; without this wait,
        // QApplication::focusWidget() could still be null when the first Tab is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(history.get()));
    }
    static QString accessibleName(QWidget* widget)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        // A widget without an accessibility interface gives an empty name, which fails the
        // comparison instead of crashing the test.
        return face ? face->text(QAccessible::Name) : QString();
    }
};

// Keyboard only: Tab walks the layout (view choice, the view, the settings column, Cancel),
// Return on a log line shows its details, Escape closes the window as Cancel does.
TEST_F(HistoryKeyboardTest, TabReturnAndEscapeWorkTheWindow)
{
    showWithRecords();
    frmHistory& w = *history;
    ControlOf<QRadioButton>(&w, "optStatistics")->setFocus();
    // Space selects the focused radio button and so brings up the statistics frame. This must come
    // before the Tab walk, because Tab skips widgets that are hidden.
    QTest::keyClick(ControlOf<QRadioButton>(&w, "optStatistics"), Qt::Key_Space);
    ASSERT_EQ(ControlOf<QStackedWidget>(&w, "views")->currentWidget(), ControlOf<QFrame>(&w, "frameStatistics"));
    QWidget* const expected[] = {
        ControlOf<QTreeView>(&w, "lvwCompleteLog"),  ControlOf<QLineEdit>(&w, "txtCurrentStart"),
        ControlOf<QPushButton>(&w, "cmdSetStart"),   ControlOf<QLineEdit>(&w, "txtCurrentStop"),
        ControlOf<QPushButton>(&w, "cmdSetStop"),    ControlOf<QPushButton>(&w, "cmdExport"),
        ControlOf<QComboBox>(&w, "cboChartType"),    ControlOf<QComboBox>(&w, "cboDataType"),
        ControlOf<QComboBox>(&w, "cboTransferUnit"), ControlOf<QComboBox>(&w, "cboDataToShow"),
        ControlOf<QCheckBox>(&w, "chkShowXLines"),   ControlOf<QCheckBox>(&w, "chkShowYLines"),
        ControlOf<QPushButton>(&w, "cmdImport"),     ControlOf<QPushButton>(&w, "cmdCancel"),
    };
    for (QWidget* next : expected) {
        // Each Tab goes to whatever holds the focus now, not to the widget expected before. One
        // extra or missing stop therefore shifts the rest of the walk, and the first failure
        // reported is the one to look at.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << next->metaObject()->className() << " " << accessibleName(next).toStdString();
    }

    ControlOf<QTreeView>(&w, "lvwCompleteLog")->setFocus();
    QTest::keyClick(ControlOf<QTreeView>(&w, "lvwCompleteLog"), Qt::Key_Down);
    QTest::keyClick(ControlOf<QTreeView>(&w, "lvwCompleteLog"), Qt::Key_Down);
    // Return must act on the row the arrow keys reached: the box has to name 3/9/2024, the second
    // record, not 3/8/2024.
    QTest::keyClick(ControlOf<QTreeView>(&w, "lvwCompleteLog"), Qt::Key_Return);
    // Fatal, because the next check reads the first element of the list.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text().contains(QStringLiteral("3/9/2024"))) << boxes.shown[0].text().toStdString();
    // Qt reports the keypad's Enter as a key of its own, apart from Return, so it needs its own
    // check; the count rises from 1 to 2.
    QTest::keyClick(ControlOf<QTreeView>(&w, "lvwCompleteLog"), Qt::Key_Enter);
    EXPECT_EQ(boxes.shown.size(), 2u);

    // Sent to the log while it has the focus, so the key must work from there and not only on the
    // Cancel button.
    QTest::keyClick(ControlOf<QTreeView>(&w, "lvwCompleteLog"), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// Escape closes what takes it first: an open choice list closes alone, the window stays.
TEST_F(HistoryKeyboardTest, EscapeOnAnOpenListClosesOnlyTheList)
{
    showWithRecords();
    frmHistory& w = *history;
    for (const char* name : {"cboChartType", "cboDataType", "cboTransferUnit", "cboDataToShow"}) {
        SCOPED_TRACE(name);
        auto* list = ControlOf<QComboBox>(&w, name);
        list->setFocus();
        list->showPopup();
        // The open list is a popup window of its own, and it receives the key, not the combo box.
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        // Through the window system, as a key press arrives: the shortcuts see it first.
        ASSERT_NE(popup->windowHandle(), nullptr);
        QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(w.isVisible());
    }
    // The same key with no list open now closes the window. It comes after the loop because the
    // lists need a visible window.
    QTest::keyClick(ControlOf<QComboBox>(&w, "cboChartType"), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// Every field and list is announced by its own label, and the window as a frame.
TEST_F(HistoryKeyboardTest, ControlsAreNamedByTheirLabelsAndTheWindowIsAFrame)
{
    showWithRecords();
    frmHistory& w = *history;
    const struct {
        QWidget* control;
        QLabel* label;
        const char* name;
    } cases[] = {
        {ControlOf<QTreeView>(&w, "lvwCompleteLog"), ControlOf<QLabel>(&w, "lblCompleteLog"), "Complete log"},
        {ControlOf<QLineEdit>(&w, "txtCurrentStart"), ControlOf<QLabel>(&w, "lblCurrentStart"), "Current start"},
        {ControlOf<QLineEdit>(&w, "txtCurrentStop"), ControlOf<QLabel>(&w, "lblCurrentStop"), "Current stop"},
        {ControlOf<QPlainTextEdit>(&w, "txtStatisticsIP"), ControlOf<QLabel>(&w, "lblStatisticsIP"),
         "This is a list with all different IP addresses that have been recorded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Qt takes a control's accessible name from the label whose buddy it is, if no name was
        // set on the control. Checking the buddy as well as the name keeps a name set by hand from
        // hiding a lost link.
        EXPECT_EQ(c.label->buddy(), c.control);
        EXPECT_EQ(accessibleName(c.control), QLatin1String(c.name));
    }
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(history.get());
    ASSERT_NE(window, nullptr);
    // The role is checked apart from the title, since a window announced as a dialog could carry
    // the same name.
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Plaskit Nettal - History"));
}

} // namespace
} // namespace nettal
