/*
 * Drives the real plotting widget through the ChartControl interface and inspects the outcome
 * through the QcpChart behind it: its plottables, axes, pens and rendered pixels. SetUp creates
 * the control under a plain owner widget, and the tests then set data, type or pens in varying
 * order, since the chart has to follow a change made after the data is there. Where the look
 * matters, render gives an image whose pixels are compared with the colours that the plottables
 * report.
 */
#include "ui/history/chart/qcp_chart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <memory>

namespace nettal {
namespace {

// Row i, counted from 0, holds (i + 1) * 30 received and (i + 1) * 10 sent, so three rows give 30,
// 60, 90 and 10, 20, 30. At least one series is required because the first is named without a
// check.
ChartData Grid(qsizetype rows, int series, qint32 firstLabel = 1)
{
    ChartData grid;
    grid.series.resize(series);
    grid.series[0].name = QStringLiteral("received");
    if (series == 2)
        grid.series[1].name = QStringLiteral("sent");
    for (qsizetype i = 0; i < rows; ++i) {
        grid.rowLabels.append(QString::number(firstLabel + i));
        for (int s = 0; s < series; ++s)
            grid.series[s].values.append(Fixed64::fromInt((i + 1) * (s == 0 ? 30 : 10)));
    }
    return grid;
}

class QcpChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = std::make_unique<QWidget>();
        control = CreateChartControl(owner.get());
        chart = dynamic_cast<QcpChart*>(control);
        // The rest of the fixture reaches into the plot through this pointer, so a control of
        // another class ends the setup here.
        ASSERT_NE(chart, nullptr);
        ASSERT_EQ(control->widget()->parent(), owner.get());
        // Ten major divisions on the value axis are what the tick test and the choice of the scan
        // line in the visibility test build on.
        control->setValueDivisions(ChartAxis::Y, 10, 1);
    }

    std::unique_ptr<QWidget> owner; // owns the chart's widget, which owns the control
    // control and chart point to the same object, once as the interface and once as the concrete
    // class. Neither owns it, and both become invalid when owner goes.
    ChartControl* control = nullptr;
    QcpChart* chart = nullptr;
};

TEST_F(QcpChartTest, EachTypeDrawsTwoSeriesReceivedFirstWithALegend)
{
    control->setData(Grid(3, 2));
    // The data is set once before the loop, so a change of type alone has to rebuild the
    // plottables from the grid the chart kept. Two plottables after every change also show that
    // the earlier ones were removed.
    for (ChartType type : {ChartType::Line2d, ChartType::Bar2d, ChartType::Area2d, ChartType::Step2d}) {
        SCOPED_TRACE(static_cast<int>(type));
        control->setChartType(type);
        control->render(QSize(400, 300));
        ASSERT_EQ(chart->plottableCount(), 2);
        EXPECT_EQ(chart->plottable(0)->name(), QStringLiteral("received"));
        EXPECT_EQ(chart->plottable(1)->name(), QStringLiteral("sent"));
        EXPECT_NE(chart->plottable(0)->pen().color(), chart->plottable(1)->pen().color());
        EXPECT_TRUE(chart->legend->visible());
        EXPECT_EQ(chart->legend->itemCount(), 2);
        // Comparing two truth values checks both directions: bars for Bar2d and no bars for the
        // other types. The brush is tested the same way.
        EXPECT_EQ(qobject_cast<QCPBars*>(chart->plottable(0)) != nullptr, type == ChartType::Bar2d);
        EXPECT_EQ(chart->plottable(0)->brush().style() != Qt::NoBrush,
                  type == ChartType::Bar2d || type == ChartType::Area2d);
    }
    // One series needs no legend.
    control->setData(Grid(3, 1));
    EXPECT_EQ(chart->plottableCount(), 1);
    EXPECT_FALSE(chart->legend->visible());
}

TEST_F(QcpChartTest, TheLastStepKeepsItsPlateauAcrossItsWholeRow)
{
    control->setChartType(ChartType::Step2d);
    control->setData(Grid(3, 1));
    auto* graph = qobject_cast<QCPGraph*>(chart->plottable(0));
    ASSERT_NE(graph, nullptr);
    // Three rows need four points. Their keys run from 0.5 to 3.5, and the fourth repeats the
    // value 90, because a step drawn from the start of row 3 alone would have no width.
    ASSERT_EQ(graph->dataCount(), 4);
    // Row k's value holds from k - 0.5 to k + 0.5, the last row's too.
    EXPECT_DOUBLE_EQ(graph->data()->at(0)->key, 0.5);
    EXPECT_DOUBLE_EQ(graph->data()->at(3)->key, 3.5);
    EXPECT_DOUBLE_EQ(graph->data()->at(3)->value, 90);
    EXPECT_DOUBLE_EQ(graph->data()->at(2)->value, 90);
    EXPECT_DOUBLE_EQ(chart->xAxis->range().upper, 3.5);
}

TEST_F(QcpChartTest, TheValueAxisHasExactlyTenEqualDivisionsAndTheCategoryAxisShowsRowLabels)
{
    control->setData(Grid(7, 2, 41)); // received up to 210
    control->render(QSize(600, 400));
    // Eleven ticks enclose ten divisions. With 210 as the highest value a step of 25 is used, so
    // the axis ends at 250 and not at the data.
    const QVector<double> ticks = chart->yAxis->tickVector();
    ASSERT_EQ(ticks.size(), 11);
    EXPECT_DOUBLE_EQ(ticks.front(), 0);
    EXPECT_DOUBLE_EQ(ticks.back(), 250);
    for (int i = 1; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i] - ticks[i - 1], 25, 1e-9);

    const QVector<double> rowTicks = chart->xAxis->tickVector();
    const QVector<QString> labels = chart->xAxis->tickVectorLabels();
    ASSERT_FALSE(rowTicks.isEmpty());
    // The axis may carry ticks outside the rows, and those are only required to be whole numbers.
    // Inside, tick k must show the label of row k: the labels start at 41, so tick 1 reads 40 + 1.
    for (int i = 0; i < rowTicks.size(); ++i) {
        EXPECT_DOUBLE_EQ(rowTicks[i], std::round(rowTicks[i]));
        if (rowTicks[i] >= 1 && rowTicks[i] <= 7) {
            EXPECT_EQ(labels[i], QString::number(40 + static_cast<int>(rowTicks[i])));
        }
    }
}

TEST_F(QcpChartTest, BarsAndAreasNarrowerThanAPixelStayVisible)
{
    // Fewer rows than two a pixel are painted bar by bar, more are painted column by column.
    const struct {
        ChartType type;
        int rows;
    } cases[] = {
        {ChartType::Bar2d, 600}, {ChartType::Bar2d, 32767}, {ChartType::Area2d, 600}, {ChartType::Area2d, 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.rows);
        control->setChartType(c.type);
        ChartData grid;
        grid.series.resize(1);
        // The value is 100 in each row, so a horizontal line below that height should meet the
        // fill at nearly every pixel, and a gap can only come from the painting.
        for (int i = 1; i <= c.rows; ++i) {
            grid.rowLabels.append(QString::number(i));
            grid.series[0].values.append(Fixed64::fromInt(100));
        }
        control->setData(grid);
        const QImage image = control->render(QSize(400, 300));
        // The plot area as laid out for the image.
        chart->setViewport(QRect(0, 0, 400, 300));
        // The axis rectangle follows from these phases. They must run in this order, since the
        // final layout needs the margins, and without them the rectangle could still belong to
        // another size than the image's.
        for (auto phase : {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins, QCPLayoutElement::upLayout})
            chart->plotLayout()->update(phase);
        const QRect plot = chart->axisRect()->rect();
        // Above 300 pixels, 600 rows stay below two a pixel, so the smaller cases really take the
        // bar by bar way. 32767 rows are far beyond two a pixel at any width the image allows.
        ASSERT_GT(plot.width(), 300);
        // Halfway between two grid lines, which lie under a translucent area.
        const int y = plot.top() + plot.height() * 11 / 20;
        const QColor fill = chart->plottable(0)->brush().color();
        // Areas are translucent: compare with the fill laid over the white background.
        const double a = fill.alphaF();
        // A channel of 100 with an alpha of 0.4 over white gives 100 * 0.4 + 255 * 0.6 = 193. An
        // opaque fill has a = 1 and stays as it is, so bars and areas share the formula.
        const QColor expected(qRound(fill.red() * a + 255 * (1 - a)), qRound(fill.green() * a + 255 * (1 - a)),
                              qRound(fill.blue() * a + 255 * (1 - a)));
        int coloured = 0;
        // Two pixels at each side are left out, where the axis line and half-covered edges would
        // blur the count.
        for (int x = plot.left() + 2; x < plot.right() - 2; ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - expected.red()) + std::abs(p.green() - expected.green())
                    + std::abs(p.blue() - expected.blue())
                < 60)
                ++coloured;
        }
        // A plot 340 pixels wide has 336 counted pixels, of which more than 302 must show the
        // fill. The rest leaves room for smoothed edges.
        EXPECT_GT(coloured, (plot.width() - 4) * 9 / 10);
    }
}

TEST_F(QcpChartTest, GridPensOfNoneHideTheGridAndTheTitleRowShowsTheTitle)
{
    control->setGridPens(ChartAxis::X, GridPen::None, GridPen::None);
    EXPECT_EQ(chart->xAxis->grid()->pen().style(), Qt::NoPen);
    EXPECT_EQ(chart->xAxis->grid()->subGridPen().style(), Qt::NoPen);
    // Turning the pens back on after None shows that hiding the grid is not final; visible() below
    // covers a grid hidden by other means than its pen.
    control->setGridPens(ChartAxis::X, GridPen::Dotted, GridPen::Dotted);
    EXPECT_EQ(chart->xAxis->grid()->pen().style(), Qt::DotLine);
    EXPECT_EQ(chart->xAxis->grid()->subGridPen().style(), Qt::DotLine);
    EXPECT_TRUE(chart->xAxis->grid()->visible());

    control->setTitle(QStringLiteral("Data sent"));
    // The title is expected in the top left cell of the plot's layout, so another element inserted
    // above it would break this lookup.
    auto* title = qobject_cast<QCPTextElement*>(chart->plotLayout()->element(0, 0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Data sent"));
    control->setAxisTitle(ChartAxis::Y, QStringLiteral("transfer (bytes)"));
    EXPECT_EQ(chart->yAxis->label(), QStringLiteral("transfer (bytes)"));
}

} // namespace
} // namespace nettal

namespace nettal {
namespace {

// A distance between colours that a reader sees: the largest channel difference.
int Contrast(const QColor& a, const QColor& b)
{
    // For (200, 40, 40) and (40, 40, 200) the result is 160. Taking the maximum keeps colours
    // apart that differ strongly in one channel only.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The chart takes its colours from the palette: on a dark theme it is dark, its text light,
// and the two series stay apart from each other and from the background.
TEST_F(QcpChartTest, ADarkPaletteGivesADarkChartWithDistinctSeries)
{
    control->setData(Grid(3, 2));
    control->setGridPens(ChartAxis::Y, GridPen::Dotted, GridPen::Dotted);
    // Both themes run on one chart with the same data, so the second pass also shows that colours
    // already in use are replaced.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QPalette palette;
        palette.setColor(QPalette::Base, dark ? QColor(30, 30, 30) : QColor(255, 255, 255));
        palette.setColor(QPalette::Window, dark ? QColor(45, 45, 45) : QColor(239, 239, 239));
        palette.setColor(QPalette::Text, dark ? QColor(230, 230, 230) : QColor(0, 0, 0));
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
        // The palette goes to the owner and not to the chart, which has to pick it up as a child
        // widget inherits it.
        owner->setPalette(palette);
        const QColor base = palette.color(QPalette::Base);
        const QImage image = control->render(QSize(400, 300));
        // Base and Window differ in both themes, 255 against 239 and 30 against 45, so this corner
        // pixel tells which of the two fills the background.
        EXPECT_EQ(QColor(image.pixel(2, 2)), base);
        EXPECT_EQ(chart->yAxis->tickLabelColor(), palette.color(QPalette::Text));
        EXPECT_EQ(chart->xAxis->basePen().color(), palette.color(QPalette::Text));
        EXPECT_GE(Contrast(chart->yAxis->grid()->pen().color(), base), 60);
        ASSERT_EQ(chart->plottableCount(), 2);
        const QColor received = chart->plottable(0)->pen().color();
        const QColor sent = chart->plottable(1)->pen().color();
        // The same limits hold for both themes, so a fixed pair of colours passes only if it
        // stands out from white as well as from dark grey.
        EXPECT_GE(Contrast(received, sent), 100);
        EXPECT_GE(Contrast(received, base), 100);
        EXPECT_GE(Contrast(sent, base), 100);
    }
}

} // namespace
} // namespace nettal
