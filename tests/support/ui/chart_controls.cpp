/*
 * Sets up a history diagram on a given set of controls and supplies its records. FillChartChoices
 * gives the lists their entries, MakeDiagram builds and initialises the diagram, and
 * ConnectChartHandlers then passes later changes of the controls on to it. ImportEntries alters
 * the data and enables the unit list but does not call the diagram.
 */
#include "support/ui/chart_controls.h"

#include "ui/main/choice_lists.h"
#include "ui/main/main_gui.h"

#include <QCheckBox>
#include <QComboBox>

namespace nettal::test {

std::unique_ptr<HistoryDiagram> MakeDiagram(const HistoryData& data, const DiagramControls& controls)
{
    auto diagram = std::make_unique<HistoryDiagram>(data, controls);
    // Ticked before InitDiagram(), so that it starts with both boxes on. The handlers need a
    // finished diagram, so none of this one's can run yet.
    controls.chkShowXLines->setChecked(true);
    controls.chkShowYLines->setChecked(true);
    diagram->InitDiagram();
    return diagram;
}

void FillChartChoices(const DiagramControls& controls)
{
    // The order matters: an entry's place in the list is the index it is selected by.
    FillChoiceList(controls.cboChartType,
                   {QStringLiteral("plot as line"), QStringLiteral("plot as bars"), QStringLiteral("plot as area"),
                    QStringLiteral("plot as step")},
                   false);
    FillChoiceList(
        controls.cboDataType,
        {QStringLiteral("total transfer"), QStringLiteral("differential transfer"), QStringLiteral("percentual")},
        false);
    FillTransferUnitComboBox(controls.cboTransferUnit);
    FillChoiceList(controls.cboDataToShow,
                   {QStringLiteral("Rcvd and Sent"), QStringLiteral("Received only"), QStringLiteral("Sent only"),
                    QStringLiteral("Total (rcvd+sent)"), QStringLiteral("Duration")},
                   false);
}

void ConnectChartHandlers(const DiagramControls& controls, HistoryDiagram& diagram)
{
    // The lambdas hold the diagram by reference and no context object ends the connections with
    // it. If the controls outlive the diagram, disconnect them before it is destroyed. A second
    // call would make each handler run twice.
    QObject::connect(controls.cboChartType, &QComboBox::currentIndexChanged,
                     [&diagram] { diagram.cboChartType_Change(); });
    QObject::connect(controls.cboDataType, &QComboBox::currentIndexChanged,
                     [&diagram] { diagram.cboDataType_Click(); });
    QObject::connect(controls.cboTransferUnit, &QComboBox::currentIndexChanged,
                     [&diagram] { diagram.cboTransferUnit_Click(); });
    QObject::connect(controls.cboDataToShow, &QComboBox::currentIndexChanged,
                     [&diagram] { diagram.cboDataToShow_Click(); });
    QObject::connect(controls.chkShowXLines, &QCheckBox::toggled, [&diagram] { diagram.chkShowXLines_Click(); });
    QObject::connect(controls.chkShowYLines, &QCheckBox::toggled, [&diagram] { diagram.chkShowYLines_Click(); });
}

void DisconnectChartHandlers(const DiagramControls& controls)
{
    // With null for signal, receiver and method, each control loses all its listeners, not just
    // those connected above.
    for (QObject* control :
         std::initializer_list<QObject*>{controls.cboChartType, controls.cboDataType, controls.cboTransferUnit,
                                         controls.cboDataToShow, controls.chkShowXLines, controls.chkShowYLines})
        QObject::disconnect(control, nullptr, nullptr, nullptr);
}

void ImportEntries(HistoryData& data, const QList<HistoryEntry>& entries, QComboBox* cboTransferUnit)
{
    data.HistoryEntries = entries;
    data.DataImported = true;
    // Records count from 1: three entries give the range 1 to 3, an empty list 1 to 0.
    data.StartRecord = 1;
    data.StopRecord = static_cast<qint32>(entries.size());
    cboTransferUnit->setEnabled(true);
}

HistoryEntry Entry(qint64 rcvd, qint64 sent, qint64 durationMs, const QString& date, const QString& time)
{
    HistoryEntry e;
    e.Date = date;
    e.Time = time;
    e.Rcvd = Fixed64::fromInt(rcvd);
    e.Sent = Fixed64::fromInt(sent);
    e.Duration = Fixed64::fromInt(durationMs);
    return e;
}

} // namespace nettal::test
