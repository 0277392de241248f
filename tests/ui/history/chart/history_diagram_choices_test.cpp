/*
 * Exercises how the diagram's choice controls act on each other and on the chart's titles, axes
 * and type. A test changes a combo box or check box, whose signal runs the diagram's handler, and
 * then reads the recording chart or the unit list. Several rules depend on whether data are
 * imported, so some tests act both before and after importEntries. Cell values are not looked at
 * here; the drawn grids are only counted or expected to be absent.
 */
#include "diagram_fixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace nettal::test {
namespace {

class DiagramChoicesTest : public DiagramFixture {};

// The order matters: the position in the list is the unit index the tests choose, so index 1 is
// kilo-bytes here but seconds in the list below.
const QStringList TransferUnits{QStringLiteral("Bytes"), QStringLiteral("Kilo-Bytes"), QStringLiteral("Mega-Bytes"),
                                QStringLiteral("Giga-Bytes")};
const QStringList DurationUnits{QStringLiteral("Milli-Seconds"), QStringLiteral("Seconds"), QStringLiteral("Minutes"),
                                QStringLiteral("Hours")};

TEST_F(DiagramChoicesTest, PreparationAndStartUpLeaveADottedTenStepLineChartOfBothSeriesWithTheUnitListOff)
{
    EXPECT_FALSE(chart.allowSelections);
    EXPECT_EQ(chart.axisTitles[ChartAxis::X], QStringLiteral("connections"));
    EXPECT_EQ(chart.axisTitles[ChartAxis::Y], QStringLiteral("transfer (bytes)"));
    const std::pair dotted{GridPen::Dotted, GridPen::Dotted};
    EXPECT_EQ(chart.gridPens[ChartAxis::X], dotted);
    EXPECT_EQ(chart.gridPens[ChartAxis::Y], dotted);
    EXPECT_EQ(chart.gridPens[ChartAxis::SecondaryY], std::pair(GridPen::None, GridPen::None));
    for (ChartAxis axis : {ChartAxis::X, ChartAxis::Y}) {
        EXPECT_TRUE(chart.autoScale[axis]);
        EXPECT_EQ(chart.divisions[axis], std::pair(10, 1));
    }
    EXPECT_EQ(chart.type, ChartType::Line2d);
    EXPECT_EQ(chart.title, QStringLiteral("Data sent/received"));
    // The list is enabled in importEntries, which has not run yet.
    EXPECT_FALSE(cboTransferUnit.isEnabled());
    // Nothing imported: the handlers of the filling draw nothing.
    EXPECT_TRUE(chart.grids.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DiagramChoicesTest, TitlesFollowTheDataToShowTheDataTypeAndTheUnit)
{
    importEntries({Entry(1, 2, 3)});
    // The same unit index reads differently with the data to show: 1 is kilo-bytes for received
    // data and seconds for the duration. Data type 2 overrides the unit in the title, so {4, 2, 3}
    // says percent although hours are chosen.
    const struct {
        int dataToShow, dataType, unit;
        const char* title;
        const char* axis;
    } cases[] = {
        {0, 0, 0, "Data sent/received", "transfer (bytes)"},
        {1, 0, 1, "Data received", "transfer (kilo-bytes)"},
        {2, 1, 2, "Data sent", "transfer (mega-bytes)"},
        {3, 0, 3, "Data total (received+sent)", "transfer (giga-bytes)"},
        {3, 2, 0, "Data total (received+sent)", "transfer (percent)"},
        {4, 0, 0, "Duration of connections", "duration (milli-secs)"},
        {4, 1, 1, "Duration of connections", "duration (seconds)"},
        {4, 0, 2, "Duration of connections", "duration (minutes)"},
        {4, 0, 3, "Duration of connections", "duration (hours)"},
        {4, 2, 3, "Duration of connections", "duration (percent)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        // choose takes the data type first, while the rows of the table begin with the data to
        // show.
        choose(c.dataType, c.dataToShow, c.unit);
        EXPECT_EQ(chart.title, QString::fromLatin1(c.title));
        EXPECT_EQ(chart.axisTitles[ChartAxis::Y], QString::fromLatin1(c.axis));
    }
    // A unit outside the table leaves the axis title as it is.
    choose(0, 1, 2);
    // -1 clears the selection of a QComboBox. That is a change too, so the handler runs, and the
    // title of the mega-bytes choice has to survive it.
    cboTransferUnit.setCurrentIndex(-1);
    EXPECT_EQ(chart.axisTitles[ChartAxis::Y], QStringLiteral("transfer (mega-bytes)"));
}

TEST_F(DiagramChoicesTest, TheUnitListIsRefilledForDurationOrTransferAfterAnImportOnly)
{
    // Before an import the list keeps its units.
    cboDataToShow.setCurrentIndex(4);
    EXPECT_EQ(Entries(cboTransferUnit), TransferUnits);
    // Goes back to index 0 so that picking 4 after the import is a change again and emits the
    // signal.
    cboDataToShow.setCurrentIndex(0);

    importEntries({Entry(1, 2, 3)});
    // A unit other than 0 is picked first; otherwise the return to index 0 after the refill could
    // not be seen.
    cboTransferUnit.setCurrentIndex(2);
    cboDataToShow.setCurrentIndex(4);
    EXPECT_EQ(Entries(cboTransferUnit), DurationUnits);
    EXPECT_EQ(cboTransferUnit.currentIndex(), 0);
    cboTransferUnit.setCurrentIndex(3);
    cboDataToShow.setCurrentIndex(2);
    EXPECT_EQ(Entries(cboTransferUnit), TransferUnits);
    EXPECT_EQ(cboTransferUnit.currentIndex(), 0);
    // Another transfer choice refills too, back to Bytes.
    cboTransferUnit.setCurrentIndex(1);
    cboDataToShow.setCurrentIndex(3);
    EXPECT_EQ(cboTransferUnit.currentIndex(), 0);
    EXPECT_EQ(chart.axisTitles[ChartAxis::Y], QStringLiteral("transfer (bytes)"));
}

TEST_F(DiagramChoicesTest, PercentDisablesTheUnitListAndAnotherDataTypeEnablesItOnlyWithData)
{
    // Data type 1 would enable the list if data were imported; before the import it has to stay
    // off.
    cboDataType.setCurrentIndex(1);
    EXPECT_FALSE(cboTransferUnit.isEnabled());
    cboDataType.setCurrentIndex(0);

    importEntries({Entry(1, 2, 3)});
    cboDataType.setCurrentIndex(2);
    EXPECT_FALSE(cboTransferUnit.isEnabled());
    cboDataType.setCurrentIndex(1);
    EXPECT_TRUE(cboTransferUnit.isEnabled());
    // Percent is chosen once more because the step above has enabled the list. This time the way
    // out leads to data type 0 instead of 1.
    cboDataType.setCurrentIndex(2);
    cboDataType.setCurrentIndex(0);
    EXPECT_TRUE(cboTransferUnit.isEnabled());
}

TEST_F(DiagramChoicesTest, ChartTypeAndGridBoxesChangeTheChartWithoutRedrawing)
{
    importEntries({Entry(1, 2, 3)});
    // The import has already drawn, so the count is taken after it and compared at the end.
    const size_t drawings = chart.grids.size();
    // Index 0 stands last: it is the current one at the start, and choosing it first would emit no
    // signal and test nothing.
    const std::pair<int, ChartType> types[] = {
        {1, ChartType::Bar2d}, {2, ChartType::Area2d}, {3, ChartType::Step2d}, {0, ChartType::Line2d}};
    for (const auto& [index, type] : types) {
        cboChartType.setCurrentIndex(index);
        EXPECT_EQ(chart.type, type);
    }
    // The loop ended on the line chart, so area is set first; a fall back to the line type at -1
    // would then be noticed.
    cboChartType.setCurrentIndex(2);
    cboChartType.setCurrentIndex(-1);
    EXPECT_EQ(chart.type, ChartType::Area2d);

    chkShowXLines.setChecked(false);
    EXPECT_EQ(chart.gridPens[ChartAxis::X], std::pair(GridPen::None, GridPen::None));
    // The other axis is checked as well, to show that the X box leaves it alone.
    EXPECT_EQ(chart.gridPens[ChartAxis::Y], std::pair(GridPen::Dotted, GridPen::Dotted));
    chkShowYLines.setChecked(false);
    EXPECT_EQ(chart.gridPens[ChartAxis::Y], std::pair(GridPen::None, GridPen::None));
    // Ticking the box again must bring back the dotted pens that InitDiagram had set.
    chkShowXLines.setChecked(true);
    EXPECT_EQ(chart.gridPens[ChartAxis::X], std::pair(GridPen::Dotted, GridPen::Dotted));
    EXPECT_EQ(chart.grids.size(), drawings);
}

} // namespace
} // namespace nettal::test
