#include "ui/main/main_gui.h"

#include "core/run_time_error.h"
#include "core/texts.h"
#include "platform/platform.h"
#include "store/settings_record.h"
#include "store/store_state.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/options/check_value.h"
#include "ui/options/numeric_field.h"
#include "ui/options/options_dialog.h"
#include "ui/ui_state.h"

#include <QCheckBox>
#include <QLineEdit>

#include <optional>

namespace nettal {

namespace {

// A flag's value as a check box state: 0 clear, 1 ticked, 2 greyed; anything else does not fit.
void ShowFlag(QCheckBox* box, std::uint8_t value) { SetCheckBoxValue(box, value); }

// A loaded value is shown whole, like the options dialog shows it.
void ShowText(QLineEdit* field, const QString& text)
{
    if (auto* numeric = qobject_cast<NumericField*>(field))
        numeric->showValueText(text);
    else
        field->setText(text);
}

void ShowNumber(QLineEdit* field, std::int32_t value) { ShowText(field, QString::number(value)); }

// The settings that the options dialog shows in a check box; nullopt for the others.
std::optional<std::uint8_t> FlagValue(SettingKey key, const SettingsRecord& s)
{
    switch (key) {
    case SettingKey::StartUpRunMonitoring: return s.StartUpRunMonitoring;
    case SettingKey::StartUpMinimise: return s.StartUpMinimise;
    case SettingKey::TransferLimit: return s.TransferLimit;
    case SettingKey::DurationLimit: return s.DurationLimit;
    case SettingKey::TransferLimitWarning: return s.TransferLimitWarning;
    case SettingKey::TransferLimitHangUp: return s.TransferLimitHangUp;
    case SettingKey::TransferResetEnable: return s.TransferResetEnable;
    case SettingKey::TransferResetBackup: return s.TransferResetBackup;
    case SettingKey::LogIPAddress: return s.LogIPAddress;
    case SettingKey::TransferTicker: return s.TransferTicker;
    default: return std::nullopt;
    }
}

// Puts each setting into its control as soon as it has been loaded. A value that the control
// cannot take raises, which ends the loading as a failure.
class SettingsControlsHook final : public SettingsLoadHook {
public:
    void settingLoaded(SettingKey key) override
    {
        frmOptions* o = forms().options;
        frmMain* m = forms().main;
        const SettingsRecord& s = store().Settings;
        switch (key) {
        case SettingKey::UnitTransferCurrent:
            if (o)
                SetComboBox(o->cboUnitTransferCurrent, s.UnitTransferCurrent);
            if (m)
                SetLabelUnitTransfer(m->lblTransferCurrent, MainText::tr("current "), s.UnitTransferCurrent);
            return;
        case SettingKey::UnitTransferTotal:
            if (o)
                SetComboBox(o->cboUnitTransferTotal, s.UnitTransferTotal);
            if (m)
                SetLabelUnitTransfer(m->lblTransferTotal, MainText::tr("total "), s.UnitTransferTotal);
            return;
        case SettingKey::TransferResetLast: return;
        default: break;
        }
        if (!o) {
            // The dialog is made later; a flag it could not show fails the loading all the same.
            if (FlagValue(key, s).value_or(0) > 2)
                raiseInvalidCall();
            return;
        }
        switch (key) {
        case SettingKey::StartUpRunMonitoring: ShowFlag(o->chkStartupRunMonitoring, s.StartUpRunMonitoring); break;
        case SettingKey::StartUpMinimise: ShowFlag(o->chkStartUpMinimise, s.StartUpMinimise); break;
        case SettingKey::TransferLimit: ShowFlag(o->chkTransferLimit, s.TransferLimit); break;
        case SettingKey::TransferLimitValue:
            ShowText(o->txtTransferLimit, s.TransferLimitValue.toText(platform().locale));
            break;
        case SettingKey::DurationLimit: ShowFlag(o->chkDurationLimit, s.DurationLimit); break;
        case SettingKey::DurationLimitHr: ShowNumber(o->txtDurationLimitHr, s.DurationLimitHr); break;
        case SettingKey::DurationLimitMin: ShowNumber(o->txtDurationLimitMin, s.DurationLimitMin); break;
        case SettingKey::TransferLimitWarning: ShowFlag(o->chkTransferLimitWarning, s.TransferLimitWarning); break;
        case SettingKey::TransferLimitHangUp: ShowFlag(o->chkTransferLimitHangUp, s.TransferLimitHangUp); break;
        case SettingKey::TransferResetEnable: ShowFlag(o->chkTransferResetEnable, s.TransferResetEnable); break;
        case SettingKey::TransferReset: SetComboBox(o->cboTransferReset, s.TransferReset); break;
        case SettingKey::TransferResetBackup: ShowFlag(o->chkTransferResetBackup, s.TransferResetBackup); break;
        case SettingKey::RefreshInterval: ShowNumber(o->txtRefreshInterval, s.RefreshInterval); break;
        case SettingKey::LogIPAddress: ShowFlag(o->chkLogIPAddress, s.LogIPAddress); break;
        case SettingKey::TransferTicker: ShowFlag(o->chkTransferTicker, s.TransferTicker); break;
        case SettingKey::TransferTickerValue: ShowNumber(o->txtTransferTicker, s.TransferTickerValue); break;
        default: break;
        }
    }
};

} // namespace

void InstallSettingsControlsHook() { SetSettingsLoadHook(&UiState::current().internals.get<SettingsControlsHook>()); }

} // namespace nettal
