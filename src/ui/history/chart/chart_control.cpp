/*
 * Makes the concrete chart, so callers need only the interface.
 */
#include "ui/history/chart/chart_control.h"

#include "ui/history/chart/qcp_chart.h"

namespace nettal {

ChartControl* CreateChartControl(QWidget* parent) { return new QcpChart(parent); }

} // namespace nettal
