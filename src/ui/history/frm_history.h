#pragma once

#include <QWidget>

class QComboBox;

namespace nettal {

// The history window. This release places its choice lists; the chart, log and exports
// follow.
class frmHistory : public QWidget {
    Q_OBJECT
public:
    explicit frmHistory(QWidget* parent = nullptr);

    QComboBox* cboChartType = nullptr;
    QComboBox* cboDataType = nullptr;
    QComboBox* cboTransferUnit = nullptr;
    QComboBox* cboDataToShow = nullptr;
};

} // namespace nettal
