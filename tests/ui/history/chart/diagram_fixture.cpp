#include "diagram_fixture.h"

#include "ui/main/choice_lists.h"
#include "ui/main/main_gui.h"

namespace nettal::test {

void DiagramFixture::SetUp()
{
    StoreFixture::SetUp();
    diagram = std::make_unique<HistoryDiagram>(data,
                                               DiagramControls{&cboChartType, &cboDataType, &cboTransferUnit,
                                                               &cboDataToShow, &chkShowXLines, &chkShowYLines, &chart});
    chkShowXLines.setChecked(true);
    chkShowYLines.setChecked(true);
    diagram->InitDiagram();
    QObject::connect(&cboChartType, &QComboBox::currentIndexChanged, [this] { diagram->cboChartType_Change(); });
    QObject::connect(&cboDataType, &QComboBox::currentIndexChanged, [this] { diagram->cboDataType_Click(); });
    QObject::connect(&cboTransferUnit, &QComboBox::currentIndexChanged, [this] { diagram->cboTransferUnit_Click(); });
    QObject::connect(&cboDataToShow, &QComboBox::currentIndexChanged, [this] { diagram->cboDataToShow_Click(); });
    QObject::connect(&chkShowXLines, &QCheckBox::toggled, [this] { diagram->chkShowXLines_Click(); });
    QObject::connect(&chkShowYLines, &QCheckBox::toggled, [this] { diagram->chkShowYLines_Click(); });
    // The lists as the start-up fills them.
    FillChoiceList(&cboChartType,
                   {QStringLiteral("plot as line"), QStringLiteral("plot as bars"), QStringLiteral("plot as area"),
                    QStringLiteral("plot as step")},
                   false);
    FillChoiceList(
        &cboDataType,
        {QStringLiteral("total transfer"), QStringLiteral("differential transfer"), QStringLiteral("percentual")},
        false);
    FillTransferUnitComboBox(&cboTransferUnit);
    FillChoiceList(&cboDataToShow,
                   {QStringLiteral("Rcvd and Sent"), QStringLiteral("Received only"), QStringLiteral("Sent only"),
                    QStringLiteral("Total (rcvd+sent)"), QStringLiteral("Duration")},
                   false);
}

void DiagramFixture::TearDown()
{
    QObject::disconnect(&cboChartType, nullptr, nullptr, nullptr);
    QObject::disconnect(&cboDataType, nullptr, nullptr, nullptr);
    QObject::disconnect(&cboTransferUnit, nullptr, nullptr, nullptr);
    QObject::disconnect(&cboDataToShow, nullptr, nullptr, nullptr);
    QObject::disconnect(&chkShowXLines, nullptr, nullptr, nullptr);
    QObject::disconnect(&chkShowYLines, nullptr, nullptr, nullptr);
    diagram.reset();
    StoreFixture::TearDown();
}

void DiagramFixture::importEntries(const QList<HistoryEntry>& entries)
{
    data.HistoryEntries = entries;
    data.DataImported = true;
    data.StartRecord = 1;
    data.StopRecord = static_cast<qint32>(entries.size());
    // The window enables its data controls after an import.
    cboTransferUnit.setEnabled(true);
    diagram->PlotRows();
}

void DiagramFixture::choose(int dataType, int dataToShow, int unit)
{
    cboDataToShow.setCurrentIndex(dataToShow);
    cboDataType.setCurrentIndex(dataType);
    cboTransferUnit.setCurrentIndex(unit);
}

HistoryEntry Entry(qint64 rcvd, qint64 sent, qint64 durationMs)
{
    HistoryEntry e;
    e.Date = QStringLiteral("18.03.2024");
    e.Time = QStringLiteral("10:00:00");
    e.Rcvd = Fixed64::fromInt(rcvd);
    e.Sent = Fixed64::fromInt(sent);
    e.Duration = Fixed64::fromInt(durationMs);
    return e;
}

QStringList Entries(const QComboBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

} // namespace nettal::test
