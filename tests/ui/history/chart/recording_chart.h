/*
 * Implements the chart interface without any drawing: the setters store their arguments in public
 * fields, which a test reads after it has driven the diagram. Settings overwrite each other,
 * whereas grids pile up in order until a test clears them.
 */
#pragma once

#include "ui/history/chart/chart_control.h"

#include <map>
#include <utility>
#include <vector>

namespace nettal::test {

// Stands in for the drawing: keeps what the chart was last told, and every data grid it got.
class RecordingChart final : public ChartControl {
public:
    // There is no widget behind this chart, so code under test must not use the result without a
    // check.
    QWidget* widget() override { return nullptr; }
    void setAllowSelections(bool allow) override { allowSelections = allow; }
    void setChartType(ChartType t) override { type = t; }
    void setTitle(const QString& t) override { title = t; }
    void setAxisTitle(ChartAxis axis, const QString& t) override { axisTitles[axis] = t; }
    void setGridPens(ChartAxis axis, GridPen major, GridPen minor) override { gridPens[axis] = {major, minor}; }
    void setAutoCategoryScale(ChartAxis axis, bool automatic) override { autoScale[axis] = automatic; }
    void setValueDivisions(ChartAxis axis, int major, int minor) override { divisions[axis] = {major, minor}; }
    void setData(const ChartData& grid) override { grids.push_back(grid); }
    // The image is a null one, and the requested size is ignored.
    QImage render(QSize) override { return {}; }

    // Needs at least one recorded grid, since back() on an empty vector is undefined. The
    // reference ends with the next setData or clear.
    const ChartData& last() const { return grids.back(); }

    bool allowSelections = true;
    ChartType type = ChartType::Line2d;
    QString title;
    std::map<ChartAxis, QString> axisTitles;
    std::map<ChartAxis, std::pair<GridPen, GridPen>> gridPens;
    std::map<ChartAxis, bool> autoScale;
    std::map<ChartAxis, std::pair<int, int>> divisions;
    std::vector<ChartData> grids;
};

} // namespace nettal::test
