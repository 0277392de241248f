#pragma once

#include "store/fixed64.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace nettal {

// The four 2-D chart types, numbered by the chart control's own type codes.
enum class ChartType { Bar2d = 1, Line2d = 3, Area2d = 5, Step2d = 7 };

// The category axis X, the value axis Y and the secondary value axis.
enum class ChartAxis { X, Y, SecondaryY };

enum class GridPen { None, Dotted };

// One series: its legend name and one value per row.
struct ChartSeries {
    QString name;
    QList<Fixed64> values;
};

// The data grid: a label per row and one or two series, drawn in their order.
struct ChartData {
    QStringList rowLabels;
    QList<ChartSeries> series;

    qsizetype rowCount() const { return rowLabels.size(); }
    qsizetype seriesCount() const { return series.size(); }
};

// The chart the history draws into. The drawing logic talks to this interface only, so it
// runs headless against a recording double; the real one wraps the plotting widget.
class ChartControl {
public:
    virtual ~ChartControl() = default;
    // The widget to place in the window; null for a chart that draws nowhere. The widget owns
    // its control: destroying the widget frees both.
    virtual QWidget* widget() = 0;

    // Whether the user may select parts of the chart with the mouse.
    virtual void setAllowSelections(bool allow) = 0;
    virtual void setChartType(ChartType type) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void setAxisTitle(ChartAxis axis, const QString& title) = 0;
    virtual void setGridPens(ChartAxis axis, GridPen major, GridPen minor) = 0;
    virtual void setAutoCategoryScale(ChartAxis axis, bool automatic) = 0;
    // The value scale cut into `major` equal divisions, each cut into `minor` parts.
    virtual void setValueDivisions(ChartAxis axis, int major, int minor) = 0;
    // Replaces the whole data grid at once.
    virtual void setData(const ChartData& data) = 0;

    // The chart as it stands, drawn into an image of that size.
    virtual QImage render(QSize size) = 0;
};

// The real chart, a child of parent.
ChartControl* CreateChartControl(QWidget* parent);

} // namespace nettal
