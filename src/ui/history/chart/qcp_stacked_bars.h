#pragma once

#include "ui/history/chart/qcustomplot_include.h"
#include "ui/history/chart/stacked_bar_chart.h"

namespace nettal {

// The stacked bars drawn by the plotting library; columns sit at keys 1 to n.
class QcpStackedBars final : public QCustomPlot, public StackedBarChart {
public:
    explicit QcpStackedBars(QWidget* parent);

    QWidget* widget() override { return this; }
    void setBars(const StackedBars& bars) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyPalette();
};

} // namespace nettal
