/*
 * Takes the program from the instance check to a running main window, and back down again. Main
 * checks the guard and the lock flag, builds the windows, handles the arguments and calls
 * InitApplication, which loads the saved state through InitApplicationStatus and adds the tray
 * icon. The main window's handler leads to ShutDown, which saves, clears the lock flag and retires
 * the other windows; DestroyWindows deletes what is left. Two flags shared by these steps decide
 * how a quit request is met: before the state is loaded the program just ends, afterwards the main
 * window unloads.
 */
#include "app/mdl_startup.h"

#include "app/command_line.h"
#include "app/core/error_report.h"
#include "app/remote_access_setup.h"
#include "app/single_instance.h"
#include "monitor/ras_layer.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/transfer_accounting.h"
#include "store/transfer_records.h"
#include "ui/forms.h"
#include "ui/history/frm_history.h"
#include "ui/main/frm_main.h"
#include "ui/main/mdl_gui.h"
#include "ui/options/frm_options.h"
#include "ui/statistics/frm_statistics.h"
#include "ui/tray/frm_sys_tray.h"
#include "ui/warning/frm_warning.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace nettal {

namespace {

// Set once LoadState has returned, whether or not it succeeded; OnSystemQuitRequest chooses its
// path by it.
bool loadStateHasRun = false;
// Set by an early quit request or by the user declining a second instance; the start-up steps test
// it after calls during which a request may have come in.
bool endWithoutSaving = false;

MsgAnswer ask(const QStringList& lines, MsgButtons buttons, MsgIcon icon)
{
    return platform().messageBoxes->show(lines, buttons, icon);
}

void warn(const QStringList& lines) { ask(lines, MsgButtons::Ok, MsgIcon::Exclamation); }

// The main window comes first because the options and warning windows take it as their constructor
// argument.
void LoadWindows()
{
    Forms& f = forms();
    f.main = new frmMain;
    f.main->ShutDownHandler = [] { ShutDown(); };
    f.history = new frmHistory;
    // Options and the warning are dialogs of the main window: transient for it, no task-bar
    // entry of their own.
    f.options = new frmOptions(f.main);
    f.statistics = new frmStatistics;
    f.warning = new frmWarning(f.main);
}

// Deletes the window once control is back in the event loop, so a handler of it that led
// here can still return.
template <class Window>
void UnloadWindow(Window*& window)
{
    if (window) {
        window->hide();
        window->deleteLater();
        // The parameter is a reference, so this clears the field in Forms itself: DestroyWindows
        // will not delete the window a second time, and another unload does nothing.
        window = nullptr;
    }
}

} // namespace

bool EndWithoutSaving() { return endWithoutSaving; }

// The options and warning windows were built on the main window, so they go before it. Null
// pointers are fine here, as after an early end when no window was made.
void DestroyWindows()
{
    Forms& f = forms();
    delete f.warning;
    delete f.statistics;
    delete f.options;
    delete f.history;
    delete f.sysTray;
    delete f.main;
    f = Forms {};
    // Windows already handed to deleteLater by the shutdown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ResetStartUpState()
{
    loadStateHasRun = false;
    endWithoutSaving = false;
}

void OnSystemQuitRequest()
{
    if (!loadStateHasRun) {
        // A half-started program must never write start values over the user's settings.
        endWithoutSaving = true;
        // Has no effect while no event loop runs, which is why Main and InitApplication also test
        // the flag set above.
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(0, [] {
        // Tested when the timer fires, not when the request arrives: the window may have been
        // unloaded or deleted in between.
        if (forms().main && !forms().main->isUnloaded())
            forms().main->Unload(UnloadMode::SystemRequest);
    });
}

void Main()
{
    Guarded("Main", [&] {
        const bool firstInstance = RegisterApp();
        const bool locked = GetLocked();
        // Either sign is enough to ask. A lock flag left set by a run that did not reach ShutDown
        // brings up the question even when this is the only instance.
        if (locked || !firstInstance) {
            const MsgAnswer answer
                = ask({QStringLiteral("Warning: Another instance of Plaskit Nettal seems to be running."),
                       QStringLiteral("Are you sure that you want to start another instance?"),
                       QStringLiteral("(This could cause the protocol file to become corrupt!)")},
                      MsgButtons::YesNo, MsgIcon::Question);
            // A quit request that came while the box was open counts as No, even if the answer was
            // Yes.
            if (answer == MsgAnswer::No || endWithoutSaving) {
                endWithoutSaving = true;
                return;
            }
        }
        // A flag that cannot be set only brings a warning; the start goes on.
        if (!SetLocked(true))
            warn({QStringLiteral("Warning: Unable to set \"IsLocked\"-flag in INI-file!")});
        if (endWithoutSaving)
            return;

        LoadWindows();
        InitArgs();
        OperateArgs();
        if (endWithoutSaving)
            return;

        if (InitApplication()) {
            frmMain* main = forms().main;
            main->show();
            main->raise();
            main->activateWindow();
            // Read only after InitApplication, which loads the saved settings. The setting or the
            // argument alone is enough, and the same holds for minimising.
            if (Settings.StartUpRunMonitoring != 0 || ArgRun)
                ToggleMonitoringActive(true);
            if (Settings.StartUpMinimise != 0 || ArgMinimise)
                ToggleFormVisibility(main, false);
        } else if (!endWithoutSaving) {
            // The user chose to shut down in the box of InitApplication. After an early quit
            // request this is skipped, so the orderly unload does not run.
            forms().main->Unload(UnloadMode::AppUnload);
        }
    });
}

// Gives true when the program should run on; each early return for a quit request leaves the
// result false.
bool InitApplication()
{
    bool result = false;
    Guarded("InitApplication", [&] {
        InstallRemoteAccessBackend();
        const bool entriesFailure = !PreInitGUI();
        if (endWithoutSaving)
            return;
        InitApplicationStatus();
        if (endWithoutSaving)
            return;
        InitGUI();
        forms().sysTray = new frmSysTray;
        forms().sysTray->AddToSysTray(0, 0);
        std::int32_t size = 0;
        std::int32_t count = 0;
        // Called even when the entries were found, but its failure alone does not stop the start:
        // it only adds two lines to the box below.
        const bool enumerationFailure = InitRas(size, count) != 0;
        if (!entriesFailure) {
            result = true;
            return;
        }
        QStringList lines{QStringLiteral("Error: The following errors occured during initialisation:"),
                          QStringLiteral("- Obtaining available connections failed."),
                          QStringLiteral("  (No RAS connections seem to be setup on this system.)")};
        if (enumerationFailure)
            lines << QStringLiteral("- Enumerating RAS connections failed.")
                  << QStringLiteral("  (OS may not support function needed to operate.)");
        lines << QString() << QStringLiteral("A lot of functionality will not work therefore.")
              << QStringLiteral("The program maybe in an inoperatable state.") << QString()
              << QStringLiteral("Press OK to shutdown the application or Cancel to run anyway.");
        // Cancel means run anyway and gives true; OK gives false, and Main then unloads the main
        // window.
        result = ask(lines, MsgButtons::OkCancel, MsgIcon::Critical) == MsgAnswer::Cancel;
    });
    return result;
}

void InitApplicationStatus()
{
    Guarded("InitApplicationStatus", [&] {
        // Settings and monitor state go back to start values before LoadState, so a first run has
        // something to work with.
        Settings = SettingsRecord {};
        MonitorStateRecord& m = MonitorState;
        m.MonitoringActive = false;
        m.ConnectionActive = false;
        m.FirstPoll = true;
        m.DialedHere = false;
        m.LimitWarningArmed = true;
        ResetTransfers(true);
        const bool loaded = LoadState();
        // Set even when loading failed, and before the warning box opens: on a first run a quit
        // from here on takes the orderly path and saves.
        loadStateHasRun = true;
        if (!loaded)
            warn({QStringLiteral("Warning: Old settings could not be loaded."), QStringLiteral("Assuming first run.")});
        else
            UpdateGUI();
    });
}

void ShutDown()
{
    Guarded("ShutDown", [&] {
        Forms& f = forms();
        // Stopped before saving, so that no timed update runs while the windows are being taken
        // down.
        if (f.main && f.main->timUpdateStats)
            f.main->timUpdateStats->stop();
        if (!SaveState())
            warn({QStringLiteral("Warning: State could not be saved.")});
        if (!SetLocked(false))
            warn({QStringLiteral("Warning: Unable to unset \"IsLocked\"-flag in INI-file!")});
        // The main window is not unloaded here, since its own handler led to this call;
        // DestroyWindows deletes it later.
        UnloadWindow(f.warning);
        UnloadWindow(f.statistics);
        UnloadWindow(f.options);
        UnloadWindow(f.history);
        if (f.sysTray) {
            f.sysTray->RemoveFromSysTray();
            f.sysTray->deleteLater();
            f.sysTray = nullptr;
        }
        // Given up last, after the state is written, so an instance started meanwhile still finds
        // this one registered.
        UnregisterApp();
    });
}

} // namespace nettal
