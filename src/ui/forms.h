#pragma once

// The program's windows: the main window and the tray icon made at start-up, the others when
// first needed (ui/windows_on_first_use.h); each destroyed only at shutdown.

namespace nettal {

class frmMain;
class frmOptions;
class HistoryWindowApi;
class frmStatistics;
class frmWarning;
class frmSysTray;

struct Forms {
    frmMain* main = nullptr;
    frmOptions* options = nullptr;
    HistoryWindowApi* history = nullptr; // the plug-in's window (ui/history_window_api.h)
    frmStatistics* statistics = nullptr;
    frmWarning* warning = nullptr;
    frmSysTray* sysTray = nullptr;
};

Forms& forms();

} // namespace nettal
