#include "ui/main/main_gui.h"

#include "core/error_report.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"
#include "ui/forms.h"
#include "ui/main/choice_lists.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"

#include <QTimer>

namespace nettal {

void InitGUI()
{
    Guarded("InitGUI", [&] {
        // A window made later is filled from the settings when it is made.
        if (frmOptions* options = forms().options)
            options->InitControls();
        QTimer* timer = RequireForm(forms().main)->timUpdateStats;
        timer->setInterval(store().Settings.RefreshInterval);
        if (store().MonitorState.MonitoringActive)
            timer->start();
        else
            timer->stop();
    });
}

} // namespace nettal
