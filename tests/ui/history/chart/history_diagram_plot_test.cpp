/*
 * Verifies which grids reach the chart when records are drawn, and what is reported when they
 * cannot be drawn. Tests import numbered records, adjust the range in the shared data, and start a
 * drawing by PlotRows or by a control's signal. A drawing lets events through while it runs, so a
 * zero timer queued beforehand can change the choice or the data in the middle of it. Several
 * tests clear chart.grids first, to count only the drawings that follow.
 */
#include "diagram_fixture.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

class DiagramPlotTest : public DiagramFixture {
protected:
    // Record k holds 100 * k received, 10 * k sent and a duration of k, so a cell shows where it
    // came from: record 3 gives 300, 30 and 3. Received plus sent grows by 110 from one record to
    // the next.
    static QList<HistoryEntry> Records(qsizetype n)
    {
        QList<HistoryEntry> entries;
        entries.reserve(n);
        for (qsizetype k = 1; k <= n; ++k)
            entries.append(Entry(k * 100, k * 10, k));
        return entries;
    }
};

TEST_F(DiagramPlotTest, ARangeOutsideTheEntriesIsReportedAsCorruptAndLeavesTheChart)
{
    importEntries(Records(3));
    // With 3 records the valid range is 1 to 3. The rows start below 1, stop past 3, start below
    // zero, and start after their own stop.
    const struct {
        qint32 start, stop;
    } ranges[] = {{0, 3}, {1, 4}, {-5, 2}, {3, 2}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.start);
        boxes.clear();
        chart.grids.clear();
        data.StartRecord = r.start;
        data.StopRecord = r.stop;
        diagram->PlotRows();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].lines,
                  (QStringList{QStringLiteral("The data imported seems to be corrupt."),
                               QStringLiteral("Therefore it cannot be plotted.")}));
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
        EXPECT_TRUE(chart.grids.empty());
    }
    // Without imported data nothing is drawn and nothing is said, whatever the range.
    data.DataImported = false;
    boxes.clear();
    // The range is still the reversed {3, 2} of the last round, so the silence comes from
    // DataImported alone.
    diagram->PlotRows();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(chart.grids.empty());
}

TEST_F(DiagramPlotTest, OneRecordDrawsOneRowAndOnlyRcvdAndSentDrawsTwoSeries)
{
    importEntries(Records(5));
    data.StartRecord = 4;
    data.StopRecord = 4;
    // 0 stands last because it is the current index at the start and would emit no signal if
    // picked first. It also leaves the grid with two series for the checks after the loop.
    for (int show : {1, 2, 3, 4, 0}) {
        cboDataToShow.setCurrentIndex(show);
        const ChartData& grid = chart.last();
        // The label is the record number 4, not the row's position in the grid.
        EXPECT_EQ(grid.rowLabels, QStringList{QStringLiteral("4")});
        EXPECT_EQ(grid.seriesCount(), show == 0 ? 2 : 1) << show;
    }
    EXPECT_EQ(chart.last().series.at(0).name, QStringLiteral("received"));
    EXPECT_EQ(chart.last().series.at(1).name, QStringLiteral("sent"));
}

TEST_F(DiagramPlotTest, AtMost32767RowsAreDrawnAndOneMoreIsReportedByPlotRows)
{
    importEntries(Records(32768));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text(),
              QStringLiteral("Error 6 (Overflow)\noccured in function \"PlotRows\".\n"
                             "Please contact the author for support."));
    EXPECT_TRUE(chart.grids.empty());

    boxes.clear();
    // Records 2 to 32768 make 32768 - 2 + 1 = 32767 rows, the highest count that is drawn, and the
    // labels still carry the record numbers.
    data.StartRecord = 2;
    diagram->PlotRows();
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(chart.grids.size(), 1u);
    const ChartData& grid = chart.last();
    EXPECT_EQ(grid.rowCount(), 32767);
    EXPECT_EQ(grid.rowLabels.front(), QStringLiteral("2"));
    EXPECT_EQ(grid.rowLabels.back(), QStringLiteral("32768"));
    // Series 1 is the sent data, and record 32768 holds 10 * 32768 = 327680.
    EXPECT_EQ(grid.series.at(1).values.back(), Fixed64::fromInt(327680));
}

TEST_F(DiagramPlotTest, AChoiceMadeWhileADrawingRunsRestartsItSoNoGridMixesTwoChoices)
{
    importEntries(Records(100));
    chart.grids.clear();
    // The choice arrives at the drawing's first event break, at record 10.
    QTimer::singleShot(0, &cboDataToShow, [this] { cboDataToShow.setCurrentIndex(3); });
    // This change starts the drawing through its signal, and the timer fires while it runs. Two
    // choices are made, yet only one grid may come out.
    cboDataType.setCurrentIndex(1);
    ASSERT_EQ(chart.grids.size(), 1u);
    const ChartData& grid = chart.last();
    // A single series shows that the later choice won. Differences of received alone would be 100
    // and of sent alone 10, so a leftover cell could not pass for 110.
    ASSERT_EQ(grid.seriesCount(), 1);
    ASSERT_EQ(grid.rowCount(), 100);
    // Every cell is a difference of received plus sent, none a leftover of the first choice.
    for (const Fixed64& v : grid.series.at(0).values)
        EXPECT_EQ(v, Fixed64::fromInt(110));
    EXPECT_EQ(chart.title, QStringLiteral("Data total (received+sent)"));
}

TEST_F(DiagramPlotTest, AnImportReplacedWhileADrawingRunsStopsItOrRedrawsTheNewRecords)
{
    importEntries(Records(100));
    chart.grids.clear();
    // A failed import in between: the data are gone, so nothing is handed to the chart.
    QTimer::singleShot(0, &cboDataToShow, [this] {
        data.DataImported = false;
        data.HistoryEntries.clear();
    });
    // The records vanish while the drawing is reading them, so it must notice the change after the
    // event break before it touches the list again.
    diagram->PlotRows();
    EXPECT_TRUE(chart.grids.empty());

    // A successful one: the drawing starts over with the new records.
    importEntries(Records(100));
    // importEntries draws at once, so its own grid is removed before the count.
    chart.grids.clear();
    QTimer::singleShot(0, &cboDataToShow, [this] {
        data.HistoryEntries = Records(20);
        // The stop moves with the list; left at 100 it would lie outside the 20 new records.
        data.StopRecord = 20;
    });
    diagram->PlotRows();
    ASSERT_EQ(chart.grids.size(), 1u);
    EXPECT_EQ(chart.last().rowCount(), 20);
    // The boxes are not cleared within this test, so this covers both interruptions.
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace nettal::test
