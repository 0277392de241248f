#pragma once

#include "store/fixed64.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nettal {

// The options dialog, caption "Plaskit Nettal - Options"; a modeless dialog of the main window,
// created once and only hidden until shutdown. Return presses Ok, Escape Cancel. Controls are
// public so the module procedures reach them by name.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);

    void InitControls();
    void ToggleLimitControls();
    void ToggleResetControls();
    void ToggleTickerControls();
    bool ValidValue(QLineEdit* field);
    void GetUnitTypeTransfer(QComboBox* list, std::uint8_t& unit);

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdResetValues_Click();

    QGroupBox* frameWarnings = nullptr;
    QCheckBox* chkTransferLimit = nullptr;
    QLineEdit* txtTransferLimit = nullptr;
    QCheckBox* chkDurationLimit = nullptr;
    QLineEdit* txtDurationLimitHr = nullptr;
    QLabel* lblDurationTimeSep = nullptr;
    QLineEdit* txtDurationLimitMin = nullptr;
    QLabel* lblLimitAction = nullptr;
    QCheckBox* chkTransferLimitWarning = nullptr;
    QCheckBox* chkTransferLimitHangUp = nullptr;

    QGroupBox* frameTransferReset = nullptr;
    QCheckBox* chkTransferResetEnable = nullptr;
    QComboBox* cboTransferReset = nullptr;
    QCheckBox* chkTransferResetBackup = nullptr;
    QPushButton* cmdResetValues = nullptr;

    QGroupBox* frameTransfer = nullptr;
    QComboBox* cboUnitTransferCurrent = nullptr;
    QLabel* lblUnitTransferCurrent = nullptr;
    QComboBox* cboUnitTransferTotal = nullptr;
    QLabel* lblUnitTransferTotal = nullptr;

    QGroupBox* frameStartUp = nullptr;
    QCheckBox* chkStartupRunMonitoring = nullptr;
    QCheckBox* chkStartUpMinimise = nullptr;

    QGroupBox* frameMisc = nullptr;
    QLabel* lblRefreshInterval = nullptr;
    QLineEdit* txtRefreshInterval = nullptr;
    QCheckBox* chkLogIPAddress = nullptr;
    QCheckBox* chkTransferTicker = nullptr;
    QLineEdit* txtTransferTicker = nullptr;
    QLabel* lblTransferTicker = nullptr;

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // The window frame's close command hides the dialog like Cancel; it is never destroyed
    // before shutdown.
    void closeEvent(QCloseEvent* event) override;
    // Escape: Cancel.
    void reject() override;

private:
    QGroupBox* buildWarningsFrame();
    QGroupBox* buildTransferResetFrame();
    QGroupBox* buildTransferFrame();
    QGroupBox* buildStartUpFrame();
    QGroupBox* buildMiscFrame();
    void connectHandlers();
    void nameFieldsAfterTheirLabels();
};

} // namespace nettal
