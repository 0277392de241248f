/*
 * Checks the history window as a whole: its captions and tool tips, which controls are usable
 * before an import, the switching between its three views, and what survives closing and reopening
 * it. Controls are looked up by object name, so the names used here must match those set in the
 * window. The later tests import a small file of records first and then drive the window through
 * clicks and its handlers. The last one also needs a main window, registered in the shared forms
 * table while it runs.
 */
#include "history_fixture.h"

#include "ui/forms.h"
#include "ui/history/chart/chart_control.h"
#include "ui/main/main_window.h"
#include "support/ui/window_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;
using test::HistoryFixture;

class HistoryWindowTest : public HistoryFixture {};

TEST_F(HistoryWindowTest, CaptionsAndToolTips)
{
    frmHistory& w = *history;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Plaskit Nettal - History"));
    // A null caption means that the control's text is not compared. A null tip is stricter: the
    // tool tip must then be empty.
    struct Case {
        QWidget* control;
        const char* caption;
        const char* tip;
    };
    const Case cases[] = {
        {ControlOf<QRadioButton>(&w, "optHistory"), "&History", "Show history graph"},
        {ControlOf<QRadioButton>(&w, "optStatistics"), "&Statistics", "Show statistics overview"},
        {ControlOf<QRadioButton>(&w, "optStatisticsIP"), "Statistics (&IP)", "Show statistics overview"},
        {ControlOf<QComboBox>(&w, "cboChartType"), nullptr, "Select the type (layout) of the chart"},
        {ControlOf<QComboBox>(&w, "cboDataType"), nullptr, "Select the data type (representation) within the chart"},
        {ControlOf<QComboBox>(&w, "cboTransferUnit"), nullptr, "Select the transfer unit within the chart"},
        {ControlOf<QComboBox>(&w, "cboDataToShow"), nullptr, "Select the type of data to show within the chart"},
        {ControlOf<QCheckBox>(&w, "chkShowXLines"), "Show &X-lines", "Show x-axis in detail (with more lines)"},
        {ControlOf<QCheckBox>(&w, "chkShowYLines"), "Show &Y-lines", "Show y-axis in detail (with more lines)"},
        {ControlOf<QPushButton>(&w, "cmdImport"), "I&mport...", "Import transfer from INI-file"},
        {ControlOf<QPushButton>(&w, "cmdCancel"), "&Cancel", "Close the history dialog"},
        {ControlOf<QLabel>(&w, "lblCompleteLog"), "Complete log:", nullptr},
        {ControlOf<QTreeView>(&w, "lvwCompleteLog"), nullptr,
         "This shows the complete list off all records within the INI file."},
        {ControlOf<QLabel>(&w, "lblCurrentStart"), "Current start:", nullptr},
        {ControlOf<QLineEdit>(&w, "txtCurrentStart"), nullptr,
         "This shows the record at which the history graph starts."},
        {ControlOf<QLabel>(&w, "lblCurrentStop"), "Current stop:", nullptr},
        {ControlOf<QLineEdit>(&w, "txtCurrentStop"), nullptr,
         "This shows the record at which the history graph stops."},
        {ControlOf<QPushButton>(&w, "cmdSetStart"), "Set st&art", "Set history start to selected record in list."},
        {ControlOf<QPushButton>(&w, "cmdSetStop"), "Set st&op", "Set history stop to selected record in list."},
        {ControlOf<QPushButton>(&w, "cmdExport"), "&Export...", "Export records in list as CSV - file."},
        {ControlOf<QLabel>(&w, "lblStatisticsIP"),
         "This is a list with all different IP addresses that have been recorded:", nullptr},
        {ControlOf<QPlainTextEdit>(&w, "txtStatisticsIP"), nullptr,
         "This is a list with different IP addresses that have been recorded."},
        {ControlOf<QLabel>(&w, "lblSortBy"), "Sort by:", nullptr},
        {ControlOf<QPushButton>(&w, "cmdSortByTime"), "&Time",
         "Click to sort list with IP addresses by time recorded."},
        {ControlOf<QPushButton>(&w, "cmdSortByIP"), "IP a&ddress",
         "Click to sort list with IP addresses by IP address."},
    };
    for (const Case& c : cases) {
        if (c.caption) {
            // Radio buttons, check boxes and push buttons all share QAbstractButton, so two casts
            // cover the captioned controls in the table. A control of another kind would leave the
            // text null and fail against its caption, so give such rows a null caption.
            QString caption;
            if (auto* b = qobject_cast<QAbstractButton*>(c.control))
                caption = b->text();
            else if (auto* l = qobject_cast<QLabel*>(c.control))
                caption = l->text();
            EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        }
        // The caption is printed to identify a failing row; rows without one have to be found by
        // their tool tip text.
        EXPECT_EQ(c.control->toolTip(), c.tip ? QString::fromLatin1(c.tip) : QString()) << c.caption;
    }
    // The group box has a title rather than a text, so it is checked apart from the table.
    EXPECT_EQ(ControlOf<QGroupBox>(&w, "frameImportSetup")->title(), QStringLiteral("Import/Setup:"));
    EXPECT_EQ(ControlOf<QWidget>(&w, "mscHistory")->toolTip(),
              QStringLiteral("This shows the history (recorded so far) of the bytes sent/received or the duration"));
    // Collected in column order, so a swapped pair of columns fails as well as a wrong title.
    QStringList headers;
    for (int c = 0; c < 7; ++c)
        headers << ControlOf<QTreeView>(&w, "lvwCompleteLog")->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(
        headers,
        (QStringList{QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Duration"),
                     QStringLiteral("Bytes sent"), QStringLiteral("Bytes rcvd"), QStringLiteral("IP address")}));
    // Read-only keeps the user from typing into these fields, while the window itself can still
    // set their text.
    EXPECT_TRUE(ControlOf<QLineEdit>(&w, "txtCurrentStart")->isReadOnly()
                && ControlOf<QLineEdit>(&w, "txtCurrentStop")->isReadOnly()
                && ControlOf<QPlainTextEdit>(&w, "txtStatisticsIP")->isReadOnly());
}

// Nothing is imported here, so this describes the window as the fixture creates it.
TEST_F(HistoryWindowTest, AtCreationOnlyTheChartViewAndTheCommandsAreThere)
{
    frmHistory& w = *history;
    EXPECT_FALSE(w.data.DataImported);
    // Records are numbered from 1, so 0 for both ends stands for no range yet.
    EXPECT_EQ(w.data.StartRecord, 0);
    EXPECT_EQ(w.data.StopRecord, 0);
    EXPECT_TRUE(ControlOf<QRadioButton>(&w, "optHistory")->isChecked());
    EXPECT_EQ(ControlOf<QStackedWidget>(&w, "views")->currentWidget(), ControlOf<QFrame>(&w, "frameHistory"));
    // Both boxes are ticked although they are disabled until there is data, so the first chart
    // drawn has its detailed lines.
    EXPECT_TRUE(ControlOf<QCheckBox>(&w, "chkShowXLines")->isChecked()
                && ControlOf<QCheckBox>(&w, "chkShowYLines")->isChecked());
    // A click on a column title must not act as a sort command on the log.
    EXPECT_FALSE(ControlOf<QTreeView>(&w, "lvwCompleteLog")->header()->sectionsClickable());
    // Everything that needs records to work on is disabled. A new control that depends on imported
    // data belongs in this list; the class name printed on failure narrows down which one was
    // enabled.
    for (QWidget* data : std::initializer_list<QWidget*>{
             ControlOf<QComboBox>(&w, "cboChartType"), ControlOf<QComboBox>(&w, "cboDataType"),
             ControlOf<QComboBox>(&w, "cboTransferUnit"), ControlOf<QComboBox>(&w, "cboDataToShow"),
             ControlOf<QCheckBox>(&w, "chkShowXLines"), ControlOf<QCheckBox>(&w, "chkShowYLines"),
             ControlOf<QTreeView>(&w, "lvwCompleteLog"), ControlOf<QPushButton>(&w, "cmdSetStart"),
             ControlOf<QPushButton>(&w, "cmdSetStop"), ControlOf<QPushButton>(&w, "cmdExport"),
             ControlOf<QLineEdit>(&w, "txtCurrentStart"), ControlOf<QLineEdit>(&w, "txtCurrentStop"),
             ControlOf<QPlainTextEdit>(&w, "txtStatisticsIP"), ControlOf<QPushButton>(&w, "cmdSortByIP"),
             ControlOf<QPushButton>(&w, "cmdSortByTime")})
        EXPECT_FALSE(data->isEnabled()) << data->metaObject()->className();
    // These must work without data: importing is the way to get some, closing must remain
    // possible, and the views can be looked at while empty.
    for (QWidget* command : std::initializer_list<QWidget*>{
             ControlOf<QPushButton>(&w, "cmdImport"), ControlOf<QPushButton>(&w, "cmdCancel"),
             ControlOf<QRadioButton>(&w, "optHistory"), ControlOf<QRadioButton>(&w, "optStatistics"),
             ControlOf<QRadioButton>(&w, "optStatisticsIP")})
        EXPECT_TRUE(command->isEnabled());
    EXPECT_EQ(ControlOf<QComboBox>(&w, "cboChartType")->count(), 4); // filled by the start-up lists
    // Creating the window and filling its lists must not raise a message.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HistoryWindowTest, TheOptionButtonsSwitchTheViewAndNothingElse)
{
    writeIni(test::RecordsFile({{"d|t", "1", "2", "3", "10.0.0.1"}}));
    importRunningFile();
    // The import may show boxes of its own, so the count is taken after it and compared at the end
    // instead of expecting zero.
    const int shown = static_cast<int>(boxes.shown.size());
    frmHistory& w = *history;
    // A frame counts as visible only when its window is shown too, which the check in the loop
    // depends on.
    w.show();
    // The history view comes last because it is the one chosen at creation. Clicking it first
    // would pass even if the button did nothing.
    const std::pair<QRadioButton*, QFrame*> views[] = {
        {ControlOf<QRadioButton>(&w, "optStatistics"), ControlOf<QFrame>(&w, "frameStatistics")},
        {ControlOf<QRadioButton>(&w, "optStatisticsIP"), ControlOf<QFrame>(&w, "frameStatisticsIP")},
        {ControlOf<QRadioButton>(&w, "optHistory"), ControlOf<QFrame>(&w, "frameHistory")}};
    for (const auto& [option, frame] : views) {
        QTest::mouseClick(option, Qt::LeftButton);
        EXPECT_TRUE(option->isChecked());
        EXPECT_EQ(ControlOf<QStackedWidget>(&w, "views")->currentWidget(), frame);
        EXPECT_TRUE(frame->isVisible());
    }
    // Switching views raised no further box and left the one imported record in the log.
    EXPECT_EQ(static_cast<int>(boxes.shown.size()), shown);
    EXPECT_EQ(logRows(), 1);
}

TEST_F(HistoryWindowTest, CancelHidesAndShowingAgainKeepsEverything)
{
    // Three records with distinct values, so that the start field can be recognised by its text:
    // the second one reads "2.) b/2".
    writeIni(test::RecordsFile(
        {{"a|1", "1", "1", "1", "10.0.0.1"}, {"b|2", "2", "2", "2", "10.0.0.2"}, {"c|3", "3", "3", "3", "10.0.0.3"}}));
    importRunningFile();
    // This moves the start to 2 and leaves the stop at 3, the last record. Together with the
    // sorting and the chosen view it gives the window a state that differs from a fresh import.
    selectRecord(2);
    history->cmdSetStart_Click();
    history->cmdSortByIP_Click();
    QTest::mouseClick(ControlOf<QRadioButton>(history, "optStatistics"), Qt::LeftButton);

    // The main window's button shows the window in front.
    frmMain main;
    // The table holds a plain pointer to this local window, so it must be cleared again before the
    // test ends, or later code would follow a pointer to a destroyed object.
    forms().main = &main;
    main.cmdHistory_Click();
    EXPECT_TRUE(history->isVisible());
    // Cancel is clicked while the window is visible, so the check after it proves that the click
    // hid it.
    QTest::mouseClick(ControlOf<QPushButton>(history, "cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(history->isVisible());
    main.cmdHistory_Click();
    EXPECT_TRUE(history->isVisible());
    // Being the active window is not demanded on the offscreen platform, where there is no desktop
    // to grant activation.
    EXPECT_TRUE(history->isActiveWindow() || QGuiApplication::platformName() == QLatin1String("offscreen"));

    // From here on the state set before Cancel is compared: log, range, start text, view and
    // enabled commands. A window that was rebuilt or reset on showing would fail here, for example
    // with a start other than 2.
    EXPECT_EQ(logRows(), 3);
    EXPECT_EQ(history->data.StartRecord, 2);
    EXPECT_EQ(history->data.StopRecord, 3);
    EXPECT_TRUE(ControlOf<QLineEdit>(history, "txtCurrentStart")->text().startsWith(QStringLiteral("2.) b/2")));
    EXPECT_TRUE(ControlOf<QRadioButton>(history, "optStatistics")->isChecked());
    EXPECT_EQ(ControlOf<QStackedWidget>(history, "views")->currentWidget(),
              ControlOf<QFrame>(history, "frameStatistics"));
    EXPECT_TRUE(ControlOf<QPushButton>(history, "cmdExport")->isEnabled());
    // Done before the local main window is destroyed. The expectations above do not abort the
    // test, so this line is reached even when one of them fails.
    forms().main = nullptr;
}

} // namespace
} // namespace nettal
