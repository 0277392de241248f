#pragma once

#include "monitor/ras/ras_api.h"
#include "ui/statistics/statistics_model.h"

#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nettal {

// The modeless window "Plaskit Nettal - Connection Statistics": the link statistics of the
// polled connection and the machine's Internet connected state, each section switched on by
// its own Enable box and refreshed by the poll whether the window shows or not. What it shows
// lives in a model (one of its own unless it is given one), so a window made later shows what
// the poll put there before.
class frmStatistics : public QWidget {
    Q_OBJECT
public:
    explicit frmStatistics(QWidget* parent = nullptr, StatisticsModel* model = nullptr);
    ~frmStatistics() override;

    StatisticsModel& model() { return *model_; }

    // Fills the active-connection section from the polled connection's statistics.
    void SetStatistics(const ras::RAS_STATS64& stats);
    // Fills the Internet-state section from the connected-state query.
    void SetConnectedState();

    void chkActiveConnection_Click();
    void chkInternetState_Click();
    void cmdCancel_Click();
    void Form_Initialize();

private:
    void showFigures(std::optional<StatisticsModel::Section> section);
    void showActiveConnection();
    void showInternetState();

    std::unique_ptr<StatisticsModel> ownModel_;
    StatisticsModel* model_ = nullptr;

    QGroupBox* frameActiveConnection = nullptr;
    QCheckBox* chkActiveConnection = nullptr;
    QLineEdit* txtFrames = nullptr;
    QLineEdit* txtBitrate = nullptr;
    QLineEdit* txtCRCError = nullptr;
    QLineEdit* txtTimeoutError = nullptr;
    QLineEdit* txtAlignmentError = nullptr;
    QLineEdit* txtHWOverrunError = nullptr;
    QLineEdit* txtFramingError = nullptr;
    QLineEdit* txtBufferOverrunError = nullptr;
    QLineEdit* txtCompressionRatioIn = nullptr;
    QLineEdit* txtCompressionRatioOut = nullptr;
    QLineEdit* txtConnectDuration = nullptr;
    QLineEdit* txtHostName = nullptr;
    QLineEdit* txtIPAddress = nullptr;
    QLineEdit* txtAverageThroughput = nullptr;

    QGroupBox* frameInternetState = nullptr;
    QCheckBox* chkInternetState = nullptr;
    QCheckBox* chkConnected = nullptr;
    QCheckBox* chkConnectionConfigured = nullptr;
    QCheckBox* chkModemUsed = nullptr;
    QCheckBox* chkLANUsed = nullptr;
    QCheckBox* chkProxyUsed = nullptr;
    QCheckBox* chkRASUsed = nullptr;
    QCheckBox* chkOffline = nullptr;
    QCheckBox* chkModemBusy = nullptr;
    QLineEdit* txtConnectionName = nullptr;

    QLabel* lblTimeStamp = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace nettal
