#include "ui/main/mdl_gui.h"

#include "app/core/error_report.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "ui/forms.h"
#include "ui/main/choice_lists.h"
#include "ui/main/frm_main.h"
#include "ui/options/frm_options.h"

#include <QTimer>

namespace nettal {

void InitGUI()
{
    Guarded("InitGUI", [&] {
        // A window made later is filled from the settings when it is made.
        if (frmOptions* options = forms().options)
            options->InitControls();
        QTimer* timer = RequireForm(forms().main)->timUpdateStats;
        timer->setInterval(Settings.RefreshInterval);
        if (MonitorState.MonitoringActive)
            timer->start();
        else
            timer->stop();
    });
}

} // namespace nettal
