/*
 * Turns labelled series into stacked columns under a legend row. The constructor places the legend
 * once; setBars then replaces the bars, ticks and both ranges on each call. Text and grid colours
 * come from the widget's palette, at construction and after a palette change, while bar colours
 * come with the data. Both paths end in a queued replot, so calls made together share one repaint.
 */
#include "ui/history/chart/qcp_stacked_bars.h"

#include <QEvent>

#include <algorithm>

namespace nettal {

StackedBarChart* CreateStackedBarChart(QWidget* parent) { return new QcpStackedBars(parent); }

QcpStackedBars::QcpStackedBars(QWidget* parent) : QCustomPlot(parent)
{
    axisRect()->insetLayout()->take(legend);
    // Moves the axis rect down to row 1, which leaves row 0 free for the legend.
    plotLayout()->insertRow(0);
    plotLayout()->addElement(0, 0, legend);
    plotLayout()->setRowStretchFactor(0, 0.001);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setVisible(true);
    applyPalette();
}

void QcpStackedBars::setBars(const StackedBars& bars)
{
    clearPlottables();
    const qsizetype columns = bars.labels.size();
    QVector<double> keys;
    QSharedPointer<QCPAxisTickerText> ticker(new QCPAxisTickerText);
    for (qsizetype n = 0; n < columns; ++n) {
        keys << static_cast<double>(n + 1);
        // A column without a label gets no tick but keeps its key, so its bars stay in place.
        if (!bars.labels.at(n).isEmpty())
            ticker->addTick(static_cast<double>(n + 1), bars.labels.at(n));
    }
    QVector<double> heights(columns, 0.0);
    QCPBars* below = nullptr;
    for (const BarSeries& series : bars.series) {
        auto* plotted = new QCPBars(xAxis, yAxis);
        plotted->setName(series.name);
        plotted->setBrush(series.colour);
        plotted->setPen(QPen(series.colour.darker(130)));
        const QVector<double> values(series.values.begin(), series.values.end());
        plotted->setData(keys, values, true);
        // Values 3 and 4 in one column now span 0 to 3 and 3 to 7.
        if (below)
            plotted->moveAbove(below);
        below = plotted;
        // Values beyond the last label are ignored; a shorter series adds nothing to the remaining
        // columns.
        for (qsizetype n = 0; n < columns && n < values.size(); ++n)
            heights[n] += values.at(n);
    }
    const double top = heights.isEmpty() ? 0 : *std::max_element(heights.begin(), heights.end());
    xAxis->setTicker(ticker);
    xAxis->setTickLabelRotation(bars.uprightLabels ? 90 : 0);
    xAxis->setRange(0.4, std::max<double>(static_cast<double>(columns), 1) + 0.6);
    // A tallest stack of 200 gives 0 to 210; without a positive height, 0 to 1 avoids an empty
    // range.
    yAxis->setRange(0, top > 0 ? top * 1.05 : 1);
    yAxis->setLabel(bars.valueTitle);
    replot(QCustomPlot::rpQueuedReplot);
}

void QcpStackedBars::applyPalette()
{
    // The chart draws itself; it follows the window's colours so that a dark theme stays dark.
    const QPalette p = palette();
    const QColor text = p.color(QPalette::WindowText);
    const QColor grid = p.color(QPalette::Mid);
    setBackground(p.brush(QPalette::Base));
    legend->setBrush(p.brush(QPalette::Base));
    legend->setTextColor(text);
    legend->setBorderPen(QPen(grid));
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setBasePen(QPen(text));
        axis->setTickPen(QPen(text));
        axis->setSubTickPen(QPen(text));
        axis->setTickLabelColor(text);
        axis->setLabelColor(text);
        axis->grid()->setPen(QPen(grid, 0, Qt::DotLine));
    }
    replot(QCustomPlot::rpQueuedReplot);
}

void QcpStackedBars::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyPalette();
    QCustomPlot::changeEvent(event);
}

} // namespace nettal
