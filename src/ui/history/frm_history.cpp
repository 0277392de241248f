/*
 * Builds the history window as a form of four labelled, still empty choice lists, which others
 * reach through the public pointers.
 */
#include "ui/history/frm_history.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace nettal {

frmHistory::frmHistory(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Plaskit Nettal - History"));
    auto* form = new QFormLayout;
    cboChartType = new QComboBox(this);
    cboDataType = new QComboBox(this);
    cboTransferUnit = new QComboBox(this);
    cboDataToShow = new QComboBox(this);
    form->addRow(QStringLiteral("Chart type:"), cboChartType);
    form->addRow(QStringLiteral("Data type:"), cboDataType);
    form->addRow(QStringLiteral("Unit:"), cboTransferUnit);
    form->addRow(QStringLiteral("Data to show:"), cboDataToShow);
    // Given the window as parent, this layout becomes the window's own and takes over the form;
    // the stretch keeps the rows at the top.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
}

} // namespace nettal
