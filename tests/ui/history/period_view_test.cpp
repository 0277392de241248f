// The "By period" view on a real import of the running settings file: its table and its bar
// chart, the running totals in the current period, the limit share, the records without date.

#include "history_fixture.h"

#include "format/value_format.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/regional_format.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "ui/history/chart/qcustomplot_include.h"
#include "ui/history/chart/stacked_bar_chart.h"
#include "ui/history/period_view.h"
#include "support/ui/window_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace nettal::test {
namespace {

class PeriodViewTest : public HistoryFixture {
protected:
    QString name(int y, int m, int d) const
    {
        const QLocale& l = platform().locale;
        return RecordSectionName(QDateTime(QDate(y, m, d), QTime(12, 0)), l);
    }
    QStringList row(int r) const
    {
        QStringList cells;
        const QTreeWidgetItem* item = ControlOf<PeriodView>(history, "periodView")->lvwPeriods->topLevelItem(r);
        for (int c = 0; item && c < item->columnCount(); ++c)
            cells << item->text(c);
        return cells;
    }
};

TEST_F(PeriodViewTest, ImportedRecordsShowPerPeriodWithTheRunningTotalsAndTheLimitShare)
{
    const QByteArray n1 = name(2024, 2, 20).toLocal8Bit(), n2 = name(2024, 3, 1).toLocal8Bit(),
                     n3 = name(2024, 3, 17).toLocal8Bit();
    writeIni(RecordsFile({
        {n1.constData(), "100", "1000", "60000"},
        {n2.constData(), "300", "3000", "120000"},
        {"|13:00:00", "301", "3001", "120001"}, // no date
        {n3.constData(), "400", "4000", "180000"},
    }));
    store().Settings.TransferLimit = 1;
    store().Settings.TransferLimitValue = Fixed64::fromInt(100000);
    clock.set(QDateTime(QDate(2024, 3, 18), QTime(10, 0)));
    // This run counted on after the newest record.
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(400);
    store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(4000);
    store().MonitorState.DurationTotal = Fixed64::fromInt(180000);
    store().MonitorState.BytesRcvdCurrent = 5000;
    store().MonitorState.BytesSentCurrent = 600;
    importRunningFile();

    ControlOf<QRadioButton>(history, "optByPeriod")->click();
    PeriodView* view = ControlOf<PeriodView>(history, "periodView");
    EXPECT_EQ(ControlOf<QStackedWidget>(history, "views")->currentWidget(), view);

    // Months: March (two records and the run: 200 + 99 + 600 sent, 2000 + 999 + 5000 received),
    // February, then the record without a date (1 and 1 after the one before it).
    ASSERT_EQ(view->lvwPeriods->topLevelItemCount(), 3);
    EXPECT_EQ(row(0).value(0), QStringLiteral("2024-03"));
    EXPECT_EQ(row(0).value(3), QStringLiteral("8,898").replace(QLatin1Char(','), platform().locale.groupSeparator()))
        << qPrintable(row(0).join(QLatin1Char(' ')));
    EXPECT_EQ(row(0).value(5), QStringLiteral("3"));
    EXPECT_TRUE(view->lvwPeriods->topLevelItem(0)->font(0).bold());
    EXPECT_TRUE(row(0).value(6).startsWith(platform().locale.toString(8.9, 'f', 1))) << qPrintable(row(0).value(6));
    EXPECT_FALSE(view->lblLimit->text().isEmpty());
    // The estimate of March at the rate of its first 17 days and 10 hours, and what is left of
    // the limit of 100,000 bytes with a daily budget over the 14 days to the 31st.
    EXPECT_FALSE(row(0).value(7).isEmpty());
    EXPECT_TRUE(row(1).value(7).isEmpty());
    EXPECT_EQ(view->report().estimate->dailyBudgetBytes, Fixed64::fromInt((100000 - 8898) / 14));
    EXPECT_TRUE(view->lblLimit->text().contains(
        FormatTransfer(FinaliseTransfer(100000 - 8898, false), store().Settings.UnitTransferTotal, platform().locale)))
        << qPrintable(view->lblLimit->text());
    EXPECT_EQ(row(1).value(0), QStringLiteral("2024-02"));
    EXPECT_EQ(row(1).value(5), QStringLiteral("1"));
    EXPECT_EQ(row(2).value(0), QStringLiteral("(no date)"));
    EXPECT_EQ(row(2).value(3), QStringLiteral("2"));
    EXPECT_TRUE(row(1).value(6).isEmpty());

    // The chart: oldest on the left, received and sent stacked, no bar for "(no date)".
    auto* plot = qobject_cast<QCustomPlot*>(view->chart->widget());
    ASSERT_TRUE(plot);
    ASSERT_EQ(plot->plottableCount(), 2);
    auto* received = qobject_cast<QCPBars*>(plot->plottable(0));
    auto* sent = qobject_cast<QCPBars*>(plot->plottable(1));
    ASSERT_TRUE(received && sent);
    ASSERT_EQ(received->data()->size(), 2);
    EXPECT_DOUBLE_EQ(received->data()->at(0)->value, 1000);
    EXPECT_DOUBLE_EQ(received->data()->at(1)->value, 2000 + 999 + 5000);
    EXPECT_EQ(sent->barBelow(), received);

    // Billing periods of the reset in the middle of the month, which runs once the 16th has
    // passed: 17 Feb to 16 Mar holds the first two dated records; the last reset, on 17 Mar,
    // begins the current one with the last record and the run.
    store().Settings.TransferResetEnable = 1;
    store().Settings.TransferReset = 2;
    store().Settings.TransferResetLast = QDateTime(QDate(2024, 3, 17), QTime(0, 0));
    view->cboPeriod->setCurrentIndex(static_cast<int>(PeriodKind::Billing));
    ASSERT_EQ(view->lvwPeriods->topLevelItemCount(), 3);
    EXPECT_EQ(row(0).value(0), QStringLiteral("2024-03-17/2024-04-16"));
    EXPECT_EQ(row(1).value(0), QStringLiteral("2024-02-17/2024-03-16"));
    EXPECT_EQ(row(1).value(5), QStringLiteral("2"));
    // The view groups the window's entries as they are: no copy of them, for all its passes.
    view->refresh();
    EXPECT_FALSE(history->data.HistoryEntries.isDetached());
}

TEST_F(PeriodViewTest, RecordsThatGiveNoTotalsShowTheReportsLineAndNoRows)
{
    // Each record's totals fit; after the reset before the second, March's sum does not.
    const QByteArray n1 = name(2024, 3, 1).toLocal8Bit(), n2 = name(2024, 3, 2).toLocal8Bit();
    writeIni(RecordsFile({
        {n1.constData(), "470000000000000", "0", "1000"},
        {n2.constData(), "460000000000000", "0", "1000"},
    }));
    clock.set(QDateTime(QDate(2024, 3, 18), QTime(10, 0)));
    importRunningFile();
    ControlOf<QRadioButton>(history, "optByPeriod")->click();
    PeriodView* view = ControlOf<PeriodView>(history, "periodView");
    const QString line = iniPath() + QStringLiteral(": the totals of 2024-03 exceed the largest value at record 2 (")
        + name(2024, 3, 2) + QLatin1Char(')');
    EXPECT_EQ(view->report().error, line);
    EXPECT_EQ(view->lblLimit->text(), line);
    EXPECT_EQ(view->lvwPeriods->topLevelItemCount(), 0);

    // A negative count: the record named as the report names it.
    writeIni(RecordsFile({{n1.constData(), "100", "-1999698", "1000"}}));
    importRunningFile();
    EXPECT_EQ(view->lblLimit->text(),
              iniPath() + QStringLiteral(": record 1 (") + name(2024, 3, 1)
                  + QStringLiteral(") is damaged (Rcvd is negative: -1999698)"));
    EXPECT_EQ(view->lvwPeriods->topLevelItemCount(), 0);
}

TEST_F(PeriodViewTest, AnotherFileShowsItsOwnLimitAndBillingPeriodNotThoseOfTheRunningProgram)
{
    // The running program has a limit of 1,000 bytes and bills from the 16th.
    store().Settings.TransferLimit = 1;
    store().Settings.TransferLimitValue = Fixed64::fromInt(1000);
    store().Settings.TransferResetEnable = 1;
    store().Settings.TransferReset = 2;
    clock.set(QDateTime(QDate(2024, 3, 18), QTime(10, 0)));
    const QByteArray n1 = name(2024, 3, 1).toLocal8Bit(), n2 = name(2024, 3, 17).toLocal8Bit();
    struct Case {
        const char* settings; // the other file's own
        bool limitShown;
        const char* currentRow; // in billing periods
    };
    const Case cases[] = {
        {"TransferLimit=0\r\n", false, "2024-03-01/2024-03-31"},
        {"TransferLimit=1\r\nTransferLimitValue=1000000\r\nTransferResetEnable=1\r\nTransferReset=2\r\n", true,
         "2024-03-17/2024-04-16"},
    };
    for (const Case& c : cases) {
        const QString other = folder() + QStringLiteral("/Other.ini");
        QByteArray text =
            RecordsFile({{n1.constData(), "100", "1000", "60000"}, {n2.constData(), "300", "3000", "120000"}});
        text.replace(QByteArray("[Settings]\r\n"), QByteArray("[Settings]\r\n").append(c.settings));
        writeFile(other, text);
        importFile(other);
        ControlOf<QRadioButton>(history, "optByPeriod")->click();
        PeriodView* view = ControlOf<PeriodView>(history, "periodView");
        view->cboPeriod->setCurrentIndex(static_cast<int>(PeriodKind::Billing));
        ASSERT_GE(view->lvwPeriods->topLevelItemCount(), 1) << c.settings;
        EXPECT_EQ(row(0).value(0), QLatin1String(c.currentRow)) << c.settings;
        EXPECT_EQ(!view->lblLimit->text().isEmpty(), c.limitShown) << qPrintable(view->lblLimit->text());
        EXPECT_EQ(!row(0).value(6).isEmpty(), c.limitShown) << qPrintable(row(0).value(6));
        // 2,200 received and sent of a limit of 1,000,000 bytes: 0.2 %, not the running program's 220 %.
        if (c.limitShown) {
            EXPECT_TRUE(row(0).value(6).startsWith(platform().locale.toString(0.2, 'f', 1)))
                << qPrintable(row(0).value(6));
        }
    }
}

TEST_F(PeriodViewTest, BeforeAnImportOnlyTheCurrentPeriodShows)
{
    ControlOf<QRadioButton>(history, "optByPeriod")->click();
    EXPECT_EQ(ControlOf<PeriodView>(history, "periodView")->lvwPeriods->topLevelItemCount(), 1);
    EXPECT_EQ(ControlOf<PeriodView>(history, "periodView")->report().rows.value(0).records, 0);
}

} // namespace
} // namespace nettal::test
