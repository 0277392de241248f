#include "ui/history/chart/qcp_chart.h"

#include "platform/platform.h"
#include "ui/history/chart/chart_tickers.h"
#include "ui/history/chart/value_scale.h"

#include <algorithm>
#include <cmath>

namespace nettal {

namespace {

constexpr int SeriesCount = 2;

bool IsDark(const QPalette& palette) { return palette.color(QPalette::Base).lightness() < 128; }

// Received, then sent: blue and orange stay apart for most colour-blind readers too; on a
// dark background lighter shades of both keep their contrast.
QColor SeriesColour(int column, const QPalette& palette)
{
    static const QColor light[SeriesCount] = {QColor(31, 119, 180), QColor(255, 127, 14)};
    static const QColor dark[SeriesCount] = {QColor(100, 170, 240), QColor(255, 160, 64)};
    return (IsDark(palette) ? dark : light)[column];
}

// A colour between the text and the background, for lines that should not compete with data.
QColor Between(const QPalette& palette, double towardsText)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    const auto mix = [towardsText](int from, int to) { return qRound(from + (to - from) * towardsText); };
    return QColor(mix(base.red(), text.red()), mix(base.green(), text.green()), mix(base.blue(), text.blue()));
}

QPen GridPenOf(GridPen pen, const QPalette& palette)
{
    if (pen == GridPen::None)
        return Qt::NoPen;
    return QPen(Between(palette, 0.4), 0, Qt::DotLine);
}

// Rows that crowd more than two to a pixel column cost the painter dearly as shapes of their
// own (a polygon of thousands of nearly vertical edges, thousands of bars). The same pixels are
// covered, once each, by one line per column from zero to the farthest value on either side.
class ColumnSpans {
public:
    ColumnSpans(const QRect& area, double zero)
        : left_(area.left()), zero_(zero), above_(area.width() + 2, zero), below_(area.width() + 2, zero)
    {
    }

    static bool Crowded(const QRect& area, qsizetype points) { return area.width() > 0 && points >= 2 * area.width(); }

    void add(double x, double y)
    {
        const qsizetype column = static_cast<qsizetype>(std::floor(x)) - left_ + 1;
        if (column < 0 || column >= above_.size())
            return;
        above_[column] = std::min(above_[column], y);
        below_[column] = std::max(below_[column], y);
    }

    void paint(QCPPainter* painter, const QColor& colour) const
    {
        QVector<QLineF> spans;
        spans.reserve(2 * above_.size());
        for (qsizetype column = 0; column < above_.size(); ++column) {
            const double x = static_cast<double>(left_ + column) - 0.5;
            if (above_[column] < zero_)
                spans.append(QLineF(x, zero_, x, above_[column]));
            if (below_[column] > zero_)
                spans.append(QLineF(x, zero_, x, below_[column]));
        }
        const QPen pen = painter->pen();
        painter->setAntialiasing(false);
        painter->setPen(QPen(colour, 0));
        painter->drawLines(spans);
        painter->setPen(pen);
    }

private:
    int left_;
    double zero_;
    QVector<double> above_;
    QVector<double> below_;
};

// An area graph that fills crowded rows column by column.
class AreaGraph final : public QCPGraph {
public:
    using QCPGraph::QCPGraph;

protected:
    void drawFill(QCPPainter* painter, QVector<QPointF>* lines) const override
    {
        const QRect area = keyAxis()->axisRect()->rect();
        if (!ColumnSpans::Crowded(area, lines->size()) || channelFillGraph()
            || keyAxis()->orientation() != Qt::Horizontal) {
            QCPGraph::drawFill(painter, lines);
            return;
        }
        ColumnSpans spans(area, valueAxis()->coordToPixel(0));
        for (const QPointF& p : std::as_const(*lines))
            spans.add(p.x(), p.y());
        spans.paint(painter, painter->brush().color());
    }
};

// Bars that paint crowded rows column by column.
class CrowdedBars final : public QCPBars {
public:
    using QCPBars::QCPBars;

protected:
    void draw(QCPPainter* painter) override
    {
        const QRect area = keyAxis()->axisRect()->rect();
        if (!ColumnSpans::Crowded(area, dataCount()) || barBelow() || barAbove()
            || keyAxis()->orientation() != Qt::Horizontal) {
            QCPBars::draw(painter);
            return;
        }
        ColumnSpans spans(area, valueAxis()->coordToPixel(baseValue()));
        for (auto it = mDataContainer->constBegin(); it != mDataContainer->constEnd(); ++it)
            spans.add(keyAxis()->coordToPixel(it->key), valueAxis()->coordToPixel(it->value));
        spans.paint(painter, brush().color());
    }
};

} // namespace

QcpChart::QcpChart(QWidget* parent)
    : QCustomPlot(parent), rowTicker_(new RowLabelTicker), valueTicker_(new DivisionTicker)
{
    setLocale(platform().locale);
    setMinimumSize(200, 150);
    setPlottingHint(QCP::phFastPolylines, true);

    plotLayout()->insertRow(0);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title_ = new QCPTextElement(this, QString(), titleFont);
    plotLayout()->addElement(0, 0, title_);

    xAxis->setTicker(rowTicker_);
    yAxis->setTicker(valueTicker_);
    xAxis2->setVisible(false);
    yAxis2->setVisible(false);
    xAxis->grid()->setSubGridVisible(true);
    yAxis->grid()->setSubGridVisible(true);

    // The legend gets a row of its own under the title, centred between two fillers, so it
    // never hides a value; the row is in the layout only while there are two series.
    axisRect()->insetLayout()->take(legend);
    legend->setVisible(false);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setBorderPen(Qt::NoPen);
    legendRow_ = new QCPLayoutGrid;
    legendRow_->addElement(0, 0, new QCPLayoutElement(this));
    legendRow_->addElement(0, 1, legend);
    legendRow_->addElement(0, 2, new QCPLayoutElement(this));
    legendRow_->setColumnStretchFactors({1, 0.001, 1});
    legendRow_->setVisible(false);
    plotLayout()->setRowSpacing(0);
    applyPalette();
    updateRanges();
}

// The chart is drawn in the colours of the widget's palette, so it follows a dark theme.
void QcpChart::applyPalette()
{
    const QPalette& colours = palette();
    const QColor text = colours.color(QPalette::Text);
    setBackground(colours.color(QPalette::Base));
    for (QCPAxis* axis : {xAxis, yAxis, xAxis2, yAxis2}) {
        axis->setBasePen(QPen(text, 0));
        axis->setTickPen(QPen(text, 0));
        axis->setSubTickPen(QPen(text, 0));
        axis->setTickLabelColor(text);
        axis->setLabelColor(text);
        axis->grid()->setPen(GridPenOf(gridPens_[axis == xAxis ? 0 : 1].first, colours));
        axis->grid()->setSubGridPen(GridPenOf(gridPens_[axis == xAxis ? 0 : 1].second, colours));
    }
    // Zero stays marked even without grid lines, so negative differences read as such.
    yAxis->grid()->setZeroLinePen(QPen(Between(colours, 0.6), 0, Qt::SolidLine));
    title_->setTextColor(text);
    legend->setBrush(colours.color(QPalette::Base));
    legend->setTextColor(text);
}

void QcpChart::changeEvent(QEvent* event)
{
    QCustomPlot::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        applyPalette();
        rebuildPlottables();
    }
}

QcpChart::~QcpChart()
{
    // Out of the layout, the legend's row (with the legend) is ours to free; the plottables
    // go first, as they take their items out of the legend.
    if (legendRow_->layout() == nullptr) {
        clearPlottables();
        delete legendRow_;
        legend = nullptr;
    }
}

QCPAxis* QcpChart::axisOf(ChartAxis axis) const
{
    switch (axis) {
    case ChartAxis::X: return xAxis;
    case ChartAxis::Y: return yAxis;
    case ChartAxis::SecondaryY: return yAxis2;
    }
    return yAxis;
}

void QcpChart::setAllowSelections(bool allow)
{
    setInteractions(allow ? QCP::Interactions(QCP::iSelectPlottables | QCP::iSelectLegend) : QCP::Interactions());
}

void QcpChart::setChartType(ChartType type)
{
    if (type == type_)
        return;
    type_ = type;
    rebuildPlottables();
}

void QcpChart::setTitle(const QString& title)
{
    title_->setText(title);
    replot(rpQueuedReplot);
}

void QcpChart::setAxisTitle(ChartAxis axis, const QString& title)
{
    axisOf(axis)->setLabel(title);
    replot(rpQueuedReplot);
}

void QcpChart::setGridPens(ChartAxis axis, GridPen major, GridPen minor)
{
    QCPGrid* grid = axisOf(axis)->grid();
    if (axis != ChartAxis::SecondaryY)
        gridPens_[axis == ChartAxis::X ? 0 : 1] = {major, minor};
    grid->setPen(GridPenOf(major, palette()));
    grid->setSubGridPen(GridPenOf(minor, palette()));
    grid->setVisible(major != GridPen::None || minor != GridPen::None);
    replot(rpQueuedReplot);
}

void QcpChart::setAutoCategoryScale(ChartAxis axis, bool automatic)
{
    if (axis == ChartAxis::X)
        autoCategoryScale_ = automatic;
    updateRanges();
}

void QcpChart::setValueDivisions(ChartAxis axis, int major, int minor)
{
    // Only the value axis has a value scale; the category axis is cut by its rows.
    if (axis != ChartAxis::Y)
        return;
    majorDivisions_ = std::max(major, 1);
    minorDivisions_ = std::max(minor, 1);
    updateRanges();
}

void QcpChart::setData(const ChartData& grid)
{
    data_ = grid;
    rowTicker_->setLabels(data_.rowLabels);
    rebuildPlottables();
}

QImage QcpChart::render(QSize size)
{
    // The library's own export draws with the layout of the last repaint; lay the chart out
    // for the image first, and back for the widget afterwards.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette().color(QPalette::Base));
    const QRect widgetViewport = viewport();
    setViewport(QRect(QPoint(0, 0), size));
    updateLayout();
    {
        QCPPainter painter(&image);
        draw(&painter);
    }
    setViewport(widgetViewport);
    updateLayout();
    return image;
}

void QcpChart::rebuildPlottables()
{
    clearPlottables();
    delete barsGroup_;
    barsGroup_ = nullptr;
    const int columns = static_cast<int>(std::min<qsizetype>(data_.seriesCount(), SeriesCount));
    if (type_ == ChartType::Bar2d && columns > 1) {
        barsGroup_ = new QCPBarsGroup(this);
        barsGroup_->setSpacingType(QCPBarsGroup::stAbsolute);
        barsGroup_->setSpacing(0);
    }
    // Received is the first column and is drawn first, so sent lies over it.
    for (int column = 0; column < columns; ++column) {
        if (type_ == ChartType::Bar2d)
            addBarSeries(column, SeriesColour(column, palette()), barsGroup_);
        else
            addLineSeries(column, SeriesColour(column, palette()));
    }
    const bool showLegend = columns > 1;
    if (showLegend && legendRow_->layout() != plotLayout()) {
        plotLayout()->insertRow(1);
        plotLayout()->addElement(1, 0, legendRow_);
        plotLayout()->setRowStretchFactor(1, 0.001);
    } else if (!showLegend && legendRow_->layout() == plotLayout()) {
        plotLayout()->take(legendRow_);
        plotLayout()->simplify();
    }
    legendRow_->setVisible(showLegend);
    legend->setVisible(showLegend);
    updateRanges();
}

void QcpChart::addLineSeries(int column, const QColor& colour)
{
    const ChartSeries& series = data_.series.at(column);
    const qsizetype rows = std::min(series.values.size(), data_.rowCount());
    QVector<double> keys;
    QVector<double> values;
    keys.reserve(rows + 1);
    values.reserve(rows + 1);
    const bool step = type_ == ChartType::Step2d;
    for (qsizetype i = 0; i < rows; ++i) {
        // A step row is a plateau across its whole category, from half a row before its key.
        keys.append(static_cast<double>(i + 1) - (step ? 0.5 : 0.0));
        values.append(series.values.at(i).toDouble());
    }
    if (step && rows > 0) {
        // The last row gets its plateau too: the line runs on to the end of its category.
        keys.append(static_cast<double>(rows) + 0.5);
        values.append(values.last());
    }
    // An area graph fills crowded rows column by column; the plot owns it like any graph.
    QCPGraph* graph = type_ == ChartType::Area2d ? new AreaGraph(xAxis, yAxis) : addGraph();
    graph->setName(series.name);
    graph->setLineStyle(step ? QCPGraph::lsStepLeft : QCPGraph::lsLine);
    graph->setPen(QPen(colour, 1.5));
    if (type_ == ChartType::Area2d) {
        QColor fill = colour;
        fill.setAlpha(column == 0 ? 110 : 90);
        graph->setBrush(fill);
    }
    graph->setData(keys, values, true);
}

void QcpChart::addBarSeries(int column, const QColor& colour, QCPBarsGroup* group)
{
    const ChartSeries& series = data_.series.at(column);
    const qsizetype rows = std::min(series.values.size(), data_.rowCount());
    QVector<double> keys;
    QVector<double> values;
    keys.reserve(rows);
    values.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i) {
        keys.append(static_cast<double>(i + 1));
        values.append(series.values.at(i).toDouble());
    }
    auto* bars = new CrowdedBars(xAxis, yAxis);
    bars->setName(series.name);
    // The bars of one row share 80 % of its category.
    bars->setWidth(0.8 / (group ? 2 : 1));
    // An outline in the bar's own colour keeps bars narrower than a pixel visible.
    bars->setPen(QPen(colour, 0));
    bars->setBrush(colour);
    bars->setAntialiased(false);
    if (group)
        bars->setBarsGroup(group);
    bars->setData(keys, values, true);
}

void QcpChart::updateRanges()
{
    if (autoCategoryScale_) {
        const double rows = static_cast<double>(std::max<qsizetype>(data_.rowCount(), 1));
        xAxis->setRange(0.5, rows + 0.5);
    }
    double low = 0;
    double high = 0;
    for (const ChartSeries& series : std::as_const(data_.series)) {
        for (const Fixed64& v : series.values) {
            low = std::min(low, v.toDouble());
            high = std::max(high, v.toDouble());
        }
    }
    const ValueScale scale = ChooseValueScale(low, high, majorDivisions_);
    valueTicker_->setDivisions(scale.lower, scale.step, minorDivisions_, DecimalsForStep(scale.step));
    yAxis->setRange(scale.lower, scale.upper);
    replot(rpQueuedReplot);
}

} // namespace nettal
