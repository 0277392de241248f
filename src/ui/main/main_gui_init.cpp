#include "ui/main/main_gui.h"

#include "core/error_report.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "ui/forms.h"
#include "ui/main/choice_lists.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "store/store_state.h"

namespace nettal {

void InitGUI()
{
    Guarded("InitGUI", [&] {
        // A window made later is filled from the settings when it is made.
        if (frmOptions* options = forms().options)
            options->InitControls();
        frmMain* main = RequireForm(forms().main);
        main->SetPollInterval(store().Settings.RefreshInterval);
        if (store().MonitorState.MonitoringActive)
            main->StartPolling();
        else
            main->StopPolling();
    });
}

} // namespace nettal
