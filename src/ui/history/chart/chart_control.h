#pragma once

class QWidget;

namespace nettal {

// The chart the history draws into. The drawing logic talks to this interface only, so it
// runs headless against a recording double; the real one wraps the plotting widget.
class ChartControl {
public:
    virtual ~ChartControl() = default;
    // The widget to place in the window; null for a chart that draws nowhere.
    virtual QWidget* widget() = 0;
};

// The real chart, a child of parent.
ChartControl* CreateChartControl(QWidget* parent);

} // namespace nettal
