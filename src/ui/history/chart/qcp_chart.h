#pragma once

#include <utility>

#include "ui/history/chart/chart_control.h"
#include "ui/history/chart/qcustomplot_include.h"

namespace nettal {

class DivisionTicker;
class RowLabelTicker;

// The chart control drawn by the plotting library. Rows sit at keys 1 to n; every setter
// rebuilds what it changes and asks for one coalesced repaint.
class QcpChart final : public QCustomPlot, public ChartControl {
public:
    explicit QcpChart(QWidget* parent);
    ~QcpChart() override;

    QWidget* widget() override { return this; }
    void setAllowSelections(bool allow) override;
    void setChartType(ChartType type) override;
    void setTitle(const QString& title) override;
    void setAxisTitle(ChartAxis axis, const QString& title) override;
    void setGridPens(ChartAxis axis, GridPen major, GridPen minor) override;
    void setAutoCategoryScale(ChartAxis axis, bool automatic) override;
    void setValueDivisions(ChartAxis axis, int major, int minor) override;
    void setData(const ChartData& grid) override;
    QImage render(QSize size) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyPalette();
    QCPAxis* axisOf(ChartAxis axis) const;
    void rebuildPlottables();
    void addLineSeries(int column, const QColor& colour);
    void addBarSeries(int column, const QColor& colour, QCPBarsGroup* group);
    void updateRanges();

    ChartType type_ = ChartType::Line2d;
    ChartData data_;
    QCPTextElement* title_ = nullptr;
    QCPBarsGroup* barsGroup_ = nullptr;
    QCPLayoutGrid* legendRow_ = nullptr;
    QSharedPointer<RowLabelTicker> rowTicker_;
    QSharedPointer<DivisionTicker> valueTicker_;
    int majorDivisions_ = 10;
    int minorDivisions_ = 1;
    bool autoCategoryScale_ = true;
    // The grid pens chosen for the category and the value axis (major, minor).
    std::pair<GridPen, GridPen> gridPens_[2] = {{GridPen::Dotted, GridPen::Dotted}, {GridPen::Dotted, GridPen::Dotted}};
};

} // namespace nettal
