#pragma once

// The history chart driven as the history window drives it, for the chart's tests, its
// benchmark and its screenshot tool (which build it without gtest): the diagram over the
// window's controls, the lists as the start-up fills them, the handlers as the window connects
// them, and records put in as an import puts them.

#include "ui/history/history_diagram.h"

#include <QList>
#include <QString>

#include <memory>

namespace nettal::test {

// The diagram over these controls, both grid lines shown, initialised.
std::unique_ptr<HistoryDiagram> MakeDiagram(const HistoryData& data, const DiagramControls& controls);
// The four lists with the start-up's (English) texts.
void FillChartChoices(const DiagramControls& controls);
// Each control's change reaches the diagram, until disconnected.
void ConnectChartHandlers(const DiagramControls& controls, HistoryDiagram& diagram);
void DisconnectChartHandlers(const DiagramControls& controls);
// The records in as a successful import puts them; the window then enables its unit list.
void ImportEntries(HistoryData& data, const QList<HistoryEntry>& entries, QComboBox* cboTransferUnit);

HistoryEntry Entry(qint64 rcvd, qint64 sent, qint64 durationMs = 0, const QString& date = QStringLiteral("18.03.2024"),
                   const QString& time = QStringLiteral("10:00:00"));

} // namespace nettal::test
