#pragma once

#include "recording_chart.h"
#include "support/store/store_fixture.h"
#include "support/ui/chart_controls.h"

#include "ui/history/history_diagram.h"

#include <QCheckBox>
#include <QComboBox>

#include <memory>

namespace nettal::test {

// The chart's controls as the history window holds them, with the handlers connected before
// the lists are filled by the start-up fill functions; the chart is a recording one.
class DiagramFixture : public StoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the records in as a successful import does, then draws.
    void importEntries(const QList<HistoryEntry>& entries);
    // Picks the three choices as the user would, data to show first (it resets the unit).
    void choose(int dataType, int dataToShow, int unit);
    DiagramControls controls();

    QComboBox cboChartType;
    QComboBox cboDataType;
    QComboBox cboTransferUnit;
    QComboBox cboDataToShow;
    QCheckBox chkShowXLines;
    QCheckBox chkShowYLines;
    RecordingChart chart;
    HistoryData data;
    std::unique_ptr<HistoryDiagram> diagram;
};

QStringList Entries(const QComboBox& list);

} // namespace nettal::test
