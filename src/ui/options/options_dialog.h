#pragma once

#include "store/fixed64.h"
#include "store/settings_record.h"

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
// created once and only hidden until shutdown. Return presses Ok, Escape Cancel. Ok hands the
// accepted settings to the main window.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);

    // Fills the choice lists (the units, the reset periods), as at start-up.
    void FillLists();
    // Shows the settings in the controls; run before every opening.
    void InitControls();
    // Shows one setting just loaded in its control; a value the control cannot take raises.
    void ShowSetting(SettingKey key, const SettingsRecord& settings);
    // The ticker field as it stands, edited or not.
    QString TransferTickerText() const;
    bool ValidValue(QLineEdit* field);

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdResetValues_Click();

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
    void ToggleLimitControls();
    void ToggleResetControls();
    void ToggleTickerControls();
    void GetUnitTypeTransfer(QComboBox* list, std::uint8_t& unit);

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
};

} // namespace nettal
