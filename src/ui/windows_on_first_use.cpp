#include "ui/windows_on_first_use.h"

#include "core/texts.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "ui/forms.h"
#include "ui/history_plugin.h"
#include "ui/main/main_gui.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/statistics/statistics_model.h"
#include "ui/statistics/statistics_window.h"
#include "ui/warning/warning_window.h"

namespace nettal {

HistoryWindowApi* HistoryWindow()
{
    Forms& f = forms();
    if (!f.history) {
        QString error;
        f.history = MakeHistoryWindowFromPlugin(HistoryPluginFolders(), error);
        if (!f.history) {
            // The rest of the program runs on without the history.
            platform().messageBoxes->show(
                {HistoryText::tr("The history cannot be opened: a part of the program is missing or damaged."), error},
                MsgButtons::Ok, MsgIcon::Critical);
            return nullptr;
        }
        PreInitHistory();
    }
    return f.history;
}

frmOptions& OptionsWindow()
{
    Forms& f = forms();
    if (!f.options) {
        // A dialog of the main window: transient for it, no task-bar entry of its own.
        f.options = new frmOptions(f.main);
        PreInitOptions();
        f.options->InitControls();
    }
    return *f.options;
}

frmStatistics& StatisticsWindow()
{
    Forms& f = forms();
    if (!f.statistics)
        f.statistics = new frmStatistics(nullptr, &ProgramStatisticsModel());
    return *f.statistics;
}

frmWarning& WarningWindow()
{
    Forms& f = forms();
    if (!f.warning)
        f.warning = new frmWarning(f.main); // a dialog of the main window, as the options
    return *f.warning;
}

StatisticsModel& StatisticsFigures()
{
    frmStatistics* window = forms().statistics;
    return window ? window->model() : ProgramStatisticsModel();
}

} // namespace nettal
