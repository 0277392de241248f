#pragma once

// The program's windows, created once at start-up and destroyed only at shutdown.

namespace nettal {

class frmMain;
class frmOptions;
class frmHistory;
class frmStatistics;
class frmWarning;
class frmSysTray;

struct Forms {
    frmMain* main = nullptr;
    frmOptions* options = nullptr;
    frmHistory* history = nullptr;
    frmStatistics* statistics = nullptr;
    frmWarning* warning = nullptr;
    frmSysTray* sysTray = nullptr;
};

Forms& forms();

} // namespace nettal
