#pragma once

#include "store/fixed64.h"
#include "ui/history/history_entry.h"

class QCheckBox;
class QComboBox;

namespace nettal {

class ChartControl;
enum class ChartAxis;

// The controls the chart procedures read and draw into; frmHistory owns them all.
struct DiagramControls {
    QComboBox* cboChartType = nullptr;
    QComboBox* cboDataType = nullptr;
    QComboBox* cboTransferUnit = nullptr;
    QComboBox* cboDataToShow = nullptr;
    QCheckBox* chkShowXLines = nullptr;
    QCheckBox* chkShowYLines = nullptr;
    ChartControl* mscHistory = nullptr;
};

// The history chart's procedures. They read the current choices from the lists and the
// entries, DataImported, StartRecord and StopRecord from the window's data.
class HistoryDiagram {
public:
    HistoryDiagram(const HistoryData& data, const DiagramControls& controls);

    void InitDiagram();
    void PlotRows();
    void SetAxis();
    Fixed64 GetTransfer(qint32 k, bool second);
    Fixed64 GetTransfer1stRow(qint32 k, bool second);
    Fixed64 GetTransferNthRow(qint32 k, bool second);

    // Handlers: frmHistory connects its controls' signals to these.
    void cboChartType_Change();
    void cboDataType_Click();
    void cboTransferUnit_Click();
    void cboDataToShow_Click();
    void chkShowXLines_Click();
    void chkShowYLines_Click();

private:
    enum class Outcome { Drawn, Restart, Abandoned };

    // One pass over the range; a request for a new drawing made while it lets events through
    // makes it stop without handing anything to the chart.
    Outcome DrawOnce();
    bool RangeIsInsideEntries() const;
    // Q(k) of the chosen data (S(k) for the second series).
    Fixed64 Quantity(qint32 k, bool second) const;
    Fixed64 Percent(qint32 k, bool second) const;
    void ShowGridPens(QCheckBox* box, ChartAxis axis);

    const HistoryData& data_;
    DiagramControls controls_;
    bool drawing_ = false;
    bool redrawRequested_ = false;
};

} // namespace nettal
