#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace nettal {

// One series of bars: its legend name, its colour and one value per column.
struct BarSeries {
    QString name;
    QColor colour;
    QList<double> values;
};

// Columns of bars stacked in the order of the series (the first at the bottom), the legend in
// a row of its own above them, so that it never hides one.
struct StackedBars {
    // A label per column; an empty one is left out (too many would overlap).
    QStringList labels;
    QList<BarSeries> series;
    QString valueTitle;
    // The column labels upright rather than level (many, or long ones).
    bool uprightLabels = false;
};

// The chart of the totals by period. The view talks to this interface only; the real one
// wraps the plotting widget and follows the window's colours.
class StackedBarChart {
public:
    virtual ~StackedBarChart() = default;
    // The widget to place in the window; it owns the chart.
    virtual QWidget* widget() = 0;
    // Replaces what the chart shows.
    virtual void setBars(const StackedBars& bars) = 0;
};

// The real chart, a child of parent.
StackedBarChart* CreateStackedBarChart(QWidget* parent);

} // namespace nettal
