// OK: the edited values go straight into the settings record in memory, step by step, and the
// main window is handed the record. A conversion failure stops at its step; the earlier steps
// stay applied (the main window shows them before the failure is told) and the dialog open.

#include "ui/options/options_dialog.h"

#include "core/error_report.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/options/check_value.h"
#include "ui/options/numeric_text.h"
#include "store/store_state.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>

namespace nettal {

namespace {

constexpr int UnitCount = 4;

std::int32_t fieldInt32(const QLineEdit* field) { return NumberTextToInt32(field->text(), platform().locale); }

} // namespace

void frmOptions::cmdOK_Click()
{
    Guarded("cmdOK_Click", [&] {
        frmMain* main = forms().main;
        // Handed over however far the steps got, before a failure is told.
        const auto handOver = qScopeGuard([main] {
            if (main)
                main->ApplySettings(store().Settings);
        });

        if (cboUnitTransferCurrent->count() < UnitCount)
            FatalError(QStringLiteral("opt_cmdOK_Click"), 1);
        else
            GetUnitTypeTransfer(cboUnitTransferCurrent, store().Settings.UnitTransferCurrent);

        if (cboUnitTransferTotal->count() < UnitCount)
            FatalError(QStringLiteral("opt_cmdOK_Click"), 1);
        else
            GetUnitTypeTransfer(cboUnitTransferTotal, store().Settings.UnitTransferTotal);

        store().Settings.StartUpRunMonitoring = CheckBoxValue(chkStartupRunMonitoring);
        store().Settings.StartUpMinimise = CheckBoxValue(chkStartUpMinimise);

        store().Settings.TransferLimit = CheckBoxValue(chkTransferLimit);
        store().Settings.TransferLimitValue = NumberTextToFixed64(txtTransferLimit->text(), platform().locale);

        // No range is imposed on the duration limit.
        store().Settings.DurationLimit = CheckBoxValue(chkDurationLimit);
        store().Settings.DurationLimitHr = fieldInt32(txtDurationLimitHr);
        store().Settings.DurationLimitMin = fieldInt32(txtDurationLimitMin);

        store().Settings.TransferLimitWarning = CheckBoxValue(chkTransferLimitWarning);
        // Lets a warning the user dismissed earlier appear again.
        if (store().Settings.TransferLimitWarning != 0)
            store().MonitorState.LimitWarningArmed = true;

        store().Settings.TransferLimitHangUp = CheckBoxValue(chkTransferLimitHangUp);

        store().Settings.TransferResetEnable = CheckBoxValue(chkTransferResetEnable);
        const int period = cboTransferReset->currentIndex();
        if (period < 0 || period > 255)
            raiseOverflow();
        store().Settings.TransferReset = static_cast<std::uint8_t>(period);
        store().Settings.TransferResetBackup = CheckBoxValue(chkTransferResetBackup);

        store().Settings.RefreshInterval = WithinRange(SettingKey::RefreshInterval, fieldInt32(txtRefreshInterval));

        store().Settings.LogIPAddress = CheckBoxValue(chkLogIPAddress);
        store().Settings.TransferTicker = CheckBoxValue(chkTransferTicker);

        store().Settings.TransferTickerValue =
            WithinRange(SettingKey::TransferTickerValue, fieldInt32(txtTransferTicker));

        hide();
    });
}

} // namespace nettal
