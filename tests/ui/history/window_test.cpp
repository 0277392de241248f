#include "history_fixture.h"

#include "ui/forms.h"
#include "ui/history/chart/chart_control.h"
#include "ui/main/main_window.h"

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

using test::HistoryFixture;

class HistoryWindowTest : public HistoryFixture {};

TEST_F(HistoryWindowTest, CaptionsAndToolTips)
{
    frmHistory& w = *history;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Plaskit Nettal - History"));
    struct Case {
        QWidget* control;
        const char* caption;
        const char* tip;
    };
    const Case cases[] = {
        {w.optHistory, "&History", "Show history graph"},
        {w.optStatistics, "&Statistics", "Show statistics overview"},
        {w.optStatisticsIP, "Statistics (&IP)", "Show statistics overview"},
        {w.cboChartType, nullptr, "Select the type (layout) of the chart"},
        {w.cboDataType, nullptr, "Select the data type (representation) within the chart"},
        {w.cboTransferUnit, nullptr, "Select the transfer unit within the chart"},
        {w.cboDataToShow, nullptr, "Select the type of data to show within the chart"},
        {w.chkShowXLines, "Show &X-lines", "Show x-axis in detail (with more lines)"},
        {w.chkShowYLines, "Show &Y-lines", "Show y-axis in detail (with more lines)"},
        {w.cmdImport, "I&mport...", "Import transfer from INI-file"},
        {w.cmdCancel, "&Cancel", "Close the history dialog"},
        {w.lblCompleteLog, "Complete log:", nullptr},
        {w.lvwCompleteLog, nullptr, "This shows the complete list off all records within the INI file."},
        {w.lblCurrentStart, "Current start:", nullptr},
        {w.txtCurrentStart, nullptr, "This shows the record at which the history graph starts."},
        {w.lblCurrentStop, "Current stop:", nullptr},
        {w.txtCurrentStop, nullptr, "This shows the record at which the history graph stops."},
        {w.cmdSetStart, "Set st&art", "Set history start to selected record in list."},
        {w.cmdSetStop, "Set st&op", "Set history stop to selected record in list."},
        {w.cmdExport, "&Export...", "Export records in list as CSV - file."},
        {w.lblStatisticsIP, "This is a list with all different IP addresses that have been recorded:", nullptr},
        {w.txtStatisticsIP, nullptr, "This is a list with different IP addresses that have been recorded."},
        {w.lblSortBy, "Sort by:", nullptr},
        {w.cmdSortByTime, "&Time", "Click to sort list with IP addresses by time recorded."},
        {w.cmdSortByIP, "IP a&ddress", "Click to sort list with IP addresses by IP address."},
    };
    for (const Case& c : cases) {
        if (c.caption) {
            QString caption;
            if (auto* b = qobject_cast<QAbstractButton*>(c.control))
                caption = b->text();
            else if (auto* l = qobject_cast<QLabel*>(c.control))
                caption = l->text();
            EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        }
        EXPECT_EQ(c.control->toolTip(), c.tip ? QString::fromLatin1(c.tip) : QString()) << c.caption;
    }
    EXPECT_EQ(w.frameImportSetup->title(), QStringLiteral("Import/Setup:"));
    EXPECT_EQ(w.mscHistory->widget()->toolTip(),
              QStringLiteral("This shows the history (recorded so far) of the bytes sent/received or the duration"));
    QStringList headers;
    for (int c = 0; c < 7; ++c)
        headers << w.lvwCompleteLog->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(
        headers,
        (QStringList{QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Duration"),
                     QStringLiteral("Bytes sent"), QStringLiteral("Bytes rcvd"), QStringLiteral("IP address")}));
    EXPECT_TRUE(w.txtCurrentStart->isReadOnly() && w.txtCurrentStop->isReadOnly() && w.txtStatisticsIP->isReadOnly());
}

TEST_F(HistoryWindowTest, AtCreationOnlyTheChartViewAndTheCommandsAreThere)
{
    frmHistory& w = *history;
    EXPECT_FALSE(w.data.DataImported);
    EXPECT_EQ(w.data.StartRecord, 0);
    EXPECT_EQ(w.data.StopRecord, 0);
    EXPECT_TRUE(w.optHistory->isChecked());
    EXPECT_EQ(w.views->currentWidget(), w.frameHistory);
    EXPECT_TRUE(w.chkShowXLines->isChecked() && w.chkShowYLines->isChecked());
    EXPECT_FALSE(w.lvwCompleteLog->header()->sectionsClickable());
    for (QWidget* data : std::initializer_list<QWidget*>{
             w.cboChartType, w.cboDataType, w.cboTransferUnit, w.cboDataToShow, w.chkShowXLines, w.chkShowYLines,
             w.lvwCompleteLog, w.cmdSetStart, w.cmdSetStop, w.cmdExport, w.txtCurrentStart, w.txtCurrentStop,
             w.txtStatisticsIP, w.cmdSortByIP, w.cmdSortByTime})
        EXPECT_FALSE(data->isEnabled()) << data->metaObject()->className();
    for (QWidget* command :
         std::initializer_list<QWidget*>{w.cmdImport, w.cmdCancel, w.optHistory, w.optStatistics, w.optStatisticsIP})
        EXPECT_TRUE(command->isEnabled());
    EXPECT_EQ(w.cboChartType->count(), 4); // filled by the start-up lists
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HistoryWindowTest, TheOptionButtonsSwitchTheViewAndNothingElse)
{
    writeIni(test::RecordsFile({{"d|t", "1", "2", "3", "10.0.0.1"}}));
    importRunningFile();
    const int shown = static_cast<int>(boxes.shown.size());
    frmHistory& w = *history;
    w.show();
    const std::pair<QRadioButton*, QFrame*> views[] = {
        {w.optStatistics, w.frameStatistics}, {w.optStatisticsIP, w.frameStatisticsIP}, {w.optHistory, w.frameHistory}};
    for (const auto& [option, frame] : views) {
        QTest::mouseClick(option, Qt::LeftButton);
        EXPECT_TRUE(option->isChecked());
        EXPECT_EQ(w.views->currentWidget(), frame);
        EXPECT_TRUE(frame->isVisible());
    }
    EXPECT_EQ(static_cast<int>(boxes.shown.size()), shown);
    EXPECT_EQ(logRows(), 1);
}

TEST_F(HistoryWindowTest, CancelHidesAndShowingAgainKeepsEverything)
{
    writeIni(test::RecordsFile(
        {{"a|1", "1", "1", "1", "10.0.0.1"}, {"b|2", "2", "2", "2", "10.0.0.2"}, {"c|3", "3", "3", "3", "10.0.0.3"}}));
    importRunningFile();
    selectRecord(2);
    history->cmdSetStart_Click();
    history->cmdSortByIP_Click();
    QTest::mouseClick(history->optStatistics, Qt::LeftButton);

    // The main window's button shows the window in front.
    frmMain main;
    forms().main = &main;
    main.cmdHistory_Click();
    EXPECT_TRUE(history->isVisible());
    QTest::mouseClick(history->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(history->isVisible());
    main.cmdHistory_Click();
    EXPECT_TRUE(history->isVisible());
    EXPECT_TRUE(history->isActiveWindow() || QGuiApplication::platformName() == QLatin1String("offscreen"));

    EXPECT_EQ(logRows(), 3);
    EXPECT_EQ(history->data.StartRecord, 2);
    EXPECT_EQ(history->data.StopRecord, 3);
    EXPECT_TRUE(history->txtCurrentStart->text().startsWith(QStringLiteral("2.) b/2")));
    EXPECT_TRUE(history->optStatistics->isChecked());
    EXPECT_EQ(history->views->currentWidget(), history->frameStatistics);
    EXPECT_TRUE(history->cmdExport->isEnabled());
    forms().main = nullptr;
}

} // namespace
} // namespace nettal
