#include "ui/history/chart/chart_control.h"

#include <QObject>
#include <QWidget>

namespace nettal {

namespace {

// Placeholder until the plotting widget is wired in: an empty area of the chart's place.
class BlankChart final : public ChartControl {
public:
    explicit BlankChart(QWidget* parent) : widget_(new QWidget(parent))
    {
        // The widget owns its control, so the window's teardown frees both.
        QObject::connect(widget_, &QObject::destroyed, [this] { delete this; });
    }
    QWidget* widget() override { return widget_; }

private:
    QWidget* widget_;
};

} // namespace

ChartControl* CreateChartControl(QWidget* parent) { return new BlankChart(parent); }

} // namespace nettal
