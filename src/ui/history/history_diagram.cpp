#include "ui/history/history_diagram.h"

namespace nettal {

// The drawing itself is not wired in yet: every procedure is a no-op that keeps the window usable.
HistoryDiagram::HistoryDiagram(const HistoryData& data, const DiagramControls& controls)
    : data_(data), controls_(controls)
{
}

void HistoryDiagram::InitDiagram() {}
void HistoryDiagram::PlotRows() {}
void HistoryDiagram::SetAxis() {}
Fixed64 HistoryDiagram::GetTransfer(qint32, bool) { return {}; }
Fixed64 HistoryDiagram::GetTransfer1stRow(qint32, bool) { return {}; }
Fixed64 HistoryDiagram::GetTransferNthRow(qint32, bool) { return {}; }
void HistoryDiagram::cboChartType_Change() {}
void HistoryDiagram::cboDataType_Click() {}
void HistoryDiagram::cboTransferUnit_Click() {}
void HistoryDiagram::cboDataToShow_Click() {}
void HistoryDiagram::chkShowXLines_Click() {}
void HistoryDiagram::chkShowYLines_Click() {}

} // namespace nettal
