/*
 * Builds a top-level window with two check boxes stacked in a column, both owned by the window
 * through Qt's parent link.
 */
#include "ui/statistics/frm_statistics.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace nettal {

frmStatistics::frmStatistics(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Plaskit Nettal - Statistics"));
    chkActiveConnection = new QCheckBox(QStringLiteral("Active connection"), this);
    chkInternetState = new QCheckBox(QStringLiteral("Internet connection state"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkActiveConnection);
    layout->addWidget(chkInternetState);
    // The stretch takes the spare height, so the boxes stay together at the top.
    layout->addStretch();
}

void frmStatistics::SetStatistics(const ras::RAS_STATS64& stats) { (void)stats; }

void frmStatistics::SetConnectedState() {}

} // namespace nettal
