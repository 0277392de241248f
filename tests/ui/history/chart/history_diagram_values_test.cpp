/*
 * Puts short lists of records through the diagram under a chosen data type, data and unit, and
 * compares the grid that reaches the recording chart with expected values, without tolerance, as
 * raw fixed-point numbers. Records go in through importEntries, choose sets the three options and
 * draws, and PlotRows draws again once the range has been changed by hand. The data, chart and
 * boxes belong to the fixture and keep their content from one table case to the next, so the
 * recorded grids are cleared before they are counted.
 */
#include "diagram_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace nettal::test {
namespace {

class DiagramValuesTest : public DiagramFixture {};

enum DataType { Total = 0, Differential = 1, Percentual = 2 };
// The overflow test passes one of these straight to cboDataToShow as an index, so the numbers must
// follow the order of that box's entries.
enum Show { RcvdAndSent = 0, ReceivedOnly = 1, SentOnly = 2, TotalRcvdSent = 3, Duration = 4 };

// start and stop count records from 1 and include both ends. The meaning of unit depends on the
// data: for bytes 1, 2 and 3 divide by 1024 once, twice or three times, for Duration 0 to 3 stand
// for milli-seconds, seconds, minutes and hours.
struct ValueCase {
    const char* what;
    QList<HistoryEntry> entries;
    int dataType;
    int dataToShow;
    int unit;
    qint32 start;
    qint32 stop;
    std::vector<std::vector<double>> series; // expected values, received (or the only series) first
};

TEST_F(DiagramValuesTest, EveryCellHoldsItsRecordNumberAndTheValueOfTheChosenDataTypeDataAndUnit)
{
    const QList<HistoryEntry> totals{Entry(100, 10), Entry(300, 20), Entry(250, 40)};
    // With 100, 300 and 250 received, the differences are 100 - 0, 300 - 100 and 250 - 300, and
    // the percentages 100/250 = 40, 300/250 = 120 and 100. A range starting at record 2 still
    // subtracts record 1, and one ending at record 2 still divides by record 3. In kilo-bytes
    // 1000/1024 = 0.9765625 becomes 0.9766.
    const ValueCase cases[] = {
        {"totals as they are", totals, Total, ReceivedOnly, 0, 1, 3, {{100, 300, 250}}},
        {"differences, the first from zero", totals, Differential, ReceivedOnly, 0, 1, 3, {{100, 200, -50}}},
        {"differences of a range take the record before it", totals, Differential, ReceivedOnly, 0, 2, 3, {{200, -50}}},
        {"percent of the last imported record, not of the range's end",
         totals,
         Percentual,
         ReceivedOnly,
         0,
         1,
         2,
         {{40, 120}}},
        {"percent over all records", totals, Percentual, ReceivedOnly, 0, 1, 3, {{40, 120, 100}}},
        {"percent of a last record of zero",
         {Entry(100, 0), Entry(300, 0), Entry(0, 0)},
         Percentual,
         ReceivedOnly,
         0,
         1,
         3,
         {{0, 0, 0}}},
        {"percent ignores the unit", {Entry(512, 0), Entry(1024, 0)}, Percentual, ReceivedOnly, 1, 1, 2, {{50, 100}}},
        {"percent rounded to four places",
         {Entry(1, 0), Entry(3, 0)},
         Percentual,
         ReceivedOnly,
         0,
         1,
         2,
         {{33.3333, 100}}},
        {"kilo-bytes rounded to four places",
         {Entry(1536, 0), Entry(1000, 0)},
         Total,
         ReceivedOnly,
         1,
         1,
         2,
         {{1.5, 0.9766}}},
        {"mega-bytes of a difference",
         {Entry(0, 0), Entry(1572864, 0)},
         Differential,
         ReceivedOnly,
         2,
         1,
         2,
         {{0, 1.5}}},
        {"giga-bytes", {Entry(3221225472LL, 0)}, Total, ReceivedOnly, 3, 1, 1, {{3}}},
        {"sent only", totals, Differential, SentOnly, 0, 1, 3, {{10, 10, 20}}},
        {"received plus sent", totals, Total, TotalRcvdSent, 0, 1, 3, {{110, 320, 290}}},
        {"two series, received first", totals, Total, RcvdAndSent, 0, 1, 3, {{100, 300, 250}, {10, 20, 40}}},
        {"two series in percent, each of its own last record",
         totals,
         Percentual,
         RcvdAndSent,
         0,
         1,
         3,
         {{40, 120, 100}, {25, 50, 100}}},
        {"two series in kilo-bytes", {Entry(2048, 512)}, Total, RcvdAndSent, 1, 1, 1, {{2}, {0.5}}},
        {"seconds", {Entry(0, 0, 1500)}, Total, Duration, 1, 1, 1, {{1.5}}},
        {"minutes", {Entry(0, 0, 90000)}, Total, Duration, 2, 1, 1, {{1.5}}},
        {"hours of a difference",
         {Entry(0, 0, 3600000), Entry(0, 0, 9000000)},
         Differential,
         Duration,
         3,
         1,
         2,
         {{1, 1.5}}},
        {"milli-seconds with a fraction kept", {Entry(0, 0, 7)}, Total, Duration, 0, 1, 1, {{7}}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        importEntries(c.entries);
        choose(c.dataType, c.dataToShow, c.unit);
        // The range is written after the import and the choice, right before PlotRows reads it, so
        // nothing done by those two can replace it.
        data.StartRecord = c.start;
        data.StopRecord = c.stop;
        // choose has already drawn by now, so without this the count below would not show that one
        // PlotRows hands over exactly one grid.
        chart.grids.clear();
        diagram->PlotRows();
        ASSERT_EQ(chart.grids.size(), 1u);
        const ChartData& grid = chart.last();
        ASSERT_EQ(grid.seriesCount(), static_cast<qsizetype>(c.series.size()));
        // Both ends belong to the range: records 2 to 3 make 3 - 2 + 1 = 2 rows.
        ASSERT_EQ(grid.rowCount(), c.stop - c.start + 1);
        for (qsizetype i = 0; i < grid.rowCount(); ++i)
            EXPECT_EQ(grid.rowLabels.at(i), QString::number(c.start + i));
        for (size_t s = 0; s < c.series.size(); ++s) {
            ASSERT_EQ(grid.series.at(s).values.size(), grid.rowCount());
            for (size_t i = 0; i < c.series[s].size(); ++i)
                EXPECT_EQ(grid.series.at(s).values.at(i).raw(), Fixed64::fromDouble(c.series[s][i]).raw())
                    << "series " << s << " row " << i;
        }
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DiagramValuesTest, ExactSumsOfLargeTotalsAndFractionsOfRecordedValues)
{
    // Totals beyond a double's exact integers still add and subtract exactly.
    HistoryEntry a = Entry(0, 0);
    // The raw sum is 45035996273704970 + 3. That lies above 2^53, where a double can no longer
    // hold every integer, so a detour through double would lose the last digit.
    a.Rcvd = Fixed64::fromRaw(4503599627370497LL * 10);
    a.Sent = Fixed64::fromRaw(3);
    HistoryEntry b = a;
    b.Rcvd = Fixed64::fromRaw(a.Rcvd.raw() + 1);
    importEntries({a, b});
    choose(Total, TotalRcvdSent, 0);
    EXPECT_EQ(chart.last().series.at(0).values.at(0).raw(), 45035996273704973LL);
    choose(Differential, TotalRcvdSent, 0);
    // Both records have the same Sent and differ by one raw unit in Rcvd, so the difference of the
    // sums is that single unit.
    EXPECT_EQ(chart.last().series.at(0).values.at(1).raw(), 1);
}

TEST_F(DiagramValuesTest, AValueThatCannotBeComputedIsReportedAndDrawnAsZeroAndTheDrawingGoesOn)
{
    HistoryEntry huge = Entry(0, 1);
    // Rcvd is already the largest 64-bit value, so adding Sent in the first row must overflow.
    huge.Rcvd = Fixed64::fromRaw(std::numeric_limits<qint64>::max());
    importEntries({huge, Entry(5, 6)});
    boxes.clear();
    chart.grids.clear();
    // Changing the index is enough to draw, which is why the boxes and grids are cleared just
    // before it.
    cboDataToShow.setCurrentIndex(TotalRcvdSent);
    ASSERT_FALSE(chart.grids.empty());
    const ChartData& grid = chart.last();
    // The first row falls back to zero while the second is still computed: 5 + 6 = 11.
    EXPECT_EQ(grid.series.at(0).values, (QList<Fixed64>{Fixed64(), Fixed64::fromInt(11)}));
    EXPECT_TRUE(boxes.anyContains(QStringLiteral("Error 6 (Overflow)\noccured in function \"GetTransfer1stRow\".")));
}

} // namespace
} // namespace nettal::test
