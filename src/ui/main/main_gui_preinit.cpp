/*
 * Fills the windows' lists at start-up and keeps the connection list current afterwards.
 * PreInitGUI hands the choice lists to the options and history windows where these already exist,
 * then reads the back end's entries and lists them in the main window. RefreshConnectionList reads
 * the same entries again but passes them to UpdateConnections, which works on the list already
 * shown.
 */
#include "ui/main/main_gui.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "monitor/backends/backend.h"
#include "monitor/ras_layer.h"
#include "ui/forms.h"
#include "ui/history_window_api.h"
#include "ui/main/choice_lists.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"

namespace nettal {

bool PreInitGUI()
{
    // Becomes true only when the guarded body reaches its end with at least one entry.
    bool result = false;
    Guarded("PreInitGUI", [&] {
        // Windows made later fill their lists when they are made.
        if (forms().options)
            PreInitOptions();
        if (forms().history)
            PreInitHistory();
        QStringList names;
        const std::int32_t count = RasGetAllEntries(names);
        frmMain* main = RequireForm(forms().main);
        QStringList listed;
        // The names are copied before the window is touched, so a count larger than the names
        // received raises the subscript error without listing a part of them.
        for (std::int32_t i = 0; i < count; ++i) {
            if (i >= names.size())
                raiseSubscript();
            listed << names.at(i);
        }
        // Which service the entries come from, as it was chosen at start-up.
        const RemoteAccessBackend* backend = GetRemoteAccessBackend();
        main->ListConnections(listed,
                              MainText::tr("This shows the connections that have been detected\nBack end: %1")
                                  .arg(backend ? QString::fromStdString(backend->name()) : MainText::tr("none")));
        result = count > 0;
    });
    return result;
}

void RefreshConnectionList()
{
    Guarded("RefreshConnectionList", [&] {
        QStringList names;
        const std::int32_t count = RasGetAllEntries(names);
        // Names beyond the reported count are dropped: a count of 2 with three names passes on the
        // first two. A count above the number of names is accepted here, unlike in PreInitGUI.
        if (count < names.size())
            names.resize(count);
        RequireForm(forms().main)->UpdateConnections(names);
    });
}

void PreInitOptions()
{
    Guarded("PreInitOptions", [&] { RequireForm(forms().options)->FillLists(); });
}

void PreInitHistory()
{
    Guarded("PreInitHistory", [&] { RequireForm(forms().history)->FillLists(); });
}

} // namespace nettal
