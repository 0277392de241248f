#pragma once

#include "monitor/ras/ras_api.h"

#include <QWidget>

class QCheckBox;

namespace nettal {

// The statistics window. This release has its two section switches; the link figures and the
// connection state follow.
class frmStatistics : public QWidget {
    Q_OBJECT
public:
    explicit frmStatistics(QWidget* parent = nullptr);

    void SetStatistics(const ras::RAS_STATS64& stats);
    void SetConnectedState();

    QCheckBox* chkActiveConnection = nullptr;
    QCheckBox* chkInternetState = nullptr;
};

} // namespace nettal
