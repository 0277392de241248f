#include "ui/main/main_gui.h"

#include "core/run_time_error.h"
#include "store/settings_record.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "store/store_state.h"
#include "ui/ui_state.h"

#include <optional>

namespace nettal {

namespace {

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
                o->ShowSetting(key, s);
            if (m)
                m->ShowCurrentUnit(s.UnitTransferCurrent);
            return;
        case SettingKey::UnitTransferTotal:
            if (o)
                o->ShowSetting(key, s);
            if (m)
                m->ShowTotalUnit(s.UnitTransferTotal);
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
        o->ShowSetting(key, s);
    }
};

} // namespace

void InstallSettingsControlsHook() { SetSettingsLoadHook(&UiState::current().internals.get<SettingsControlsHook>()); }

} // namespace nettal
