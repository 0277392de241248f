/*
 * Sets up and takes down the history diagram around a recording chart, so tests can pick from the
 * combo boxes and see what is drawn. Setup runs from store to diagram to handlers to list entries;
 * teardown goes backwards.
 */
#include "diagram_fixture.h"

namespace nettal::test {

void DiagramFixture::SetUp()
{
    StoreFixture::SetUp();
    diagram = MakeDiagram(data, controls());
    ConnectChartHandlers(controls(), *diagram);
    FillChartChoices(controls());
}

void DiagramFixture::TearDown()
{
    DisconnectChartHandlers(controls());
    diagram.reset();
    StoreFixture::TearDown();
}

void DiagramFixture::importEntries(const QList<HistoryEntry>& entries)
{
    ImportEntries(data, entries, &cboTransferUnit);
    diagram->PlotRows();
}

void DiagramFixture::choose(int dataType, int dataToShow, int unit)
{
    cboDataToShow.setCurrentIndex(dataToShow);
    cboDataType.setCurrentIndex(dataType);
    cboTransferUnit.setCurrentIndex(unit);
}

DiagramControls DiagramFixture::controls()
{
    // The pointers follow the field order of DiagramControls and stay valid only while this
    // fixture lives.
    return {&cboChartType, &cboDataType, &cboTransferUnit, &cboDataToShow, &chkShowXLines, &chkShowYLines, &chart};
}

QStringList Entries(const QComboBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

} // namespace nettal::test
