#include "app/lifecycle.h"

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/remote_access_setup.h"
#include "app/single_instance.h"
#include "app/write_trouble_notice.h"
#include "core/error_report.h"
#include "core/texts.h"
#include "monitor/ras_layer.h"
#include "monitor/remote_access_state.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/kept_aside.h"
#include "store/monitor_state.h"
#include "store/profile_cache.h"
#include "store/profile_file.h"
#include "store/profile_text.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_accounting.h"
#include "store/transfer_records.h"
#include "ui/forms.h"
#include "ui/history_window_api.h"
#include "ui/main/main_gui.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/statistics/statistics_window.h"
#include "ui/tray/sys_tray.h"
#include "ui/warning/warning_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace nettal {

namespace {

struct StartUpProgress {
    bool loadStateHasRun = false;
    bool endWithoutSaving = false;
    // The lock flag was set while no other instance held the guard: the last run was killed.
    bool lastRunEndedBadly = false;
    // The settings file is there but cannot be read: this run writes nothing to it.
    bool settingsUnreadable = false;
    // ... and the start has said so already.
    bool unreadableTold = false;
    // It held no text and was moved aside: this run starts a new one.
    bool settingsKeptAside = false;
};
StartUpProgress& progress() { return appState().internals.get<StartUpProgress>(); }

MsgAnswer ask(const QStringList& lines, MsgButtons buttons, MsgIcon icon)
{
    return platform().messageBoxes->show(lines, buttons, icon);
}

void warn(const QStringList& lines) { ask(lines, MsgButtons::Ok, MsgIcon::Exclamation); }

// What the last run left: a crash journal applied or kept aside, and whether it ended
// properly, in one box at start.
bool RecoverJournal()
{
    const JournalRecovery recovery = RecoverCrashJournal();
    const QStringList lines = RecoveryMessage(progress().lastRunEndedBadly, recovery);
    if (!lines.isEmpty()) {
        const bool setAside = recovery.outcome == JournalRecovery::Outcome::KeptAside
            || recovery.outcome == JournalRecovery::Outcome::LeftAlone
            || recovery.outcome == JournalRecovery::Outcome::Refused;
        ask(lines, MsgButtons::Ok, setAside ? MsgIcon::Exclamation : MsgIcon::Information);
    }
    return recovery.outcome == JournalRecovery::Outcome::Applied;
}

void Complain(const QString& text)
{
    std::fprintf(stderr, "Nettal: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Why the settings file is there but cannot be read (it cannot be opened, or holds no text);
// empty when it reads or is missing.
struct SettingsProblem {
    QString reason;
    bool notText = false; // it reads, but holds no text the profile functions can read
};

SettingsProblem FindSettingsProblem()
{
    // The profile functions' look at the file: the start reads the file once.
    const ProfileTrouble trouble = ProfileReadTrouble(OwnIniFilePath());
    return {trouble.reason, trouble.notText};
}

// A settings file that holds no text is moved aside whole before anything is written, and
// this run starts with a new one: the user keeps every byte, and the program works. When it
// cannot be moved, this run writes nothing to it.
void KeepUnreadableSettingsAside(const SettingsProblem& problem)
{
    const QString path = OwnIniFilePath();
    QString why;
    const QString keptAs = KeepAside(path, QStringLiteral("unreadable"), &why);
    ForgetProfileFile(path);
    QStringList lines{StartText::tr("Warning: The settings file cannot be read:"), path,
                      QStringLiteral("(") + problem.reason + QStringLiteral(")")};
    if (keptAs.isEmpty()) {
        progress().settingsUnreadable = true;
        progress().unreadableTold = true;
        lines << StartText::tr("It could not be kept aside (%1).").arg(why)
              << StartText::tr("Nettal runs with its start values and writes nothing to that file.");
    } else {
        progress().settingsKeptAside = true;
        lines << StartText::tr("It has been kept as %1;").arg(keptAs)
              << StartText::tr("Nettal starts with a new settings file.");
    }
    if (keptAs.isEmpty())
        Complain(QStringLiteral("the settings file %1 holds no text (%2) and cannot be kept aside (%3); nothing is "
                                "written to it.")
                     .arg(path, problem.reason, why));
    else
        Complain(QStringLiteral("kept the settings file %1 aside as %2: %3.").arg(path, keptAs, problem.reason));
    warn(lines);
}

// The settings file is there but cannot be read: the user learns it, and nothing is written
// over records the program could not see.
bool ReportUnreadableSettings()
{
    if (progress().unreadableTold || progress().settingsKeptAside)
        return true;
    const QString path = OwnIniFilePath();
    const QString reason = FindSettingsProblem().reason;
    if (reason.isEmpty())
        return false;
    progress().settingsUnreadable = true;
    warn({StartText::tr("Warning: The settings file cannot be read:"), path,
          QStringLiteral("(") + reason + QStringLiteral(")"),
          StartText::tr("Nettal runs with its start values and writes nothing to that file.")});
    return true;
}

// The state and the cleared lock flag in one rewrite: a kill meanwhile leaves the old file or
// all of the new one. False when it could not be written.
bool SaveStateAndUnlock()
{
    bool saved = false;
    bool unlocked = false;
    bool written = false;
    {
        ProfileWriteBatch batch;
        saved = SaveState();
        unlocked = SetLocked(false);
        written = batch.commit();
    }
    if (saved && written) {
        RemoveCrashJournal();
        if (!unlocked)
            warn({StartText::tr("Warning: Unable to unset \"IsLocked\"-flag in INI-file!")});
        return true;
    }
    return false;
}

// A save at quit that failed: the journal keeps the totals, or the user learns that nothing does
// and may free room and try again (OK), or quit without saving (Cancel, also what a box closed
// by the session's end answers). The lock flag stays set then, so the next start tells that this
// run did not end properly.
void SaveAtQuit()
{
    while (!SaveStateAndUnlock()) {
        const QString path = OwnIniFilePath();
        const QString why =
            LastProfileWriteError().isEmpty() ? StartText::tr("no file to write") : LastProfileWriteError();
        const QString whyEnglish =
            LastProfileWriteError().isEmpty() ? QStringLiteral("no file to write") : LastProfileWriteError();
        const QStringList saveLines{StartText::tr("Warning: State could not be saved."),
                                    path + QStringLiteral(": ") + why};
        if (WriteCrashJournal()) {
            Complain(QStringLiteral("the state could not be saved to %1 (%2); the crash journal %3 keeps the totals.")
                         .arg(path, whyEnglish, JournalPath()));
            warn(saveLines
                 + QStringList{StartText::tr("The crash journal %1 keeps the totals;").arg(JournalPath()),
                               StartText::tr("the next start adds them to the settings file.")});
            return;
        }
        const CrashJournalState journal = CurrentCrashJournalState();
        const QString journalWhy =
            journal.writeError.isEmpty() ? StartText::tr("this run keeps none") : journal.writeError;
        const QString since = journal.momentWritten ? DateTimeToText(*journal.momentWritten, platform().locale)
                                                    : StartText::tr("the start of this run");
        Complain(QStringLiteral("the state could not be saved to %1 (%2), nor the crash journal %3 (%4); the totals "
                                "counted since %5 are kept nowhere.")
                     .arg(path, whyEnglish, JournalPath(), journal.writeError, since));
        const MsgAnswer answer =
            ask(saveLines
                    + QStringList{StartText::tr("The crash journal %1 could not be written either (%2):")
                                      .arg(JournalPath(), journalWhy),
                                  StartText::tr("the totals counted since %1 are kept nowhere.").arg(since), QString(),
                                  StartText::tr("Press OK to try again or Cancel to quit without saving.")},
                MsgButtons::OkCancel, MsgIcon::Exclamation);
        if (answer != MsgAnswer::Ok) {
            Complain(QStringLiteral("quit without saving."));
            return;
        }
    }
}

void LoadWindows()
{
    Forms& f = forms();
    f.main = new frmMain;
    f.main->ShutDownHandler = [] { ShutDown(); };
    // The history, options, statistics and warning windows are made when first needed.
}

// Deletes the window once control is back in the event loop, so a handler of it that led
// here can still return.
template <class Window>
void UnloadWindow(Window*& window)
{
    if (window) {
        window->hide();
        window->deleteLater();
        window = nullptr;
    }
}

void UnloadWindow(HistoryWindowApi*& window)
{
    if (window) {
        QWidget* widget = window->widget();
        window = nullptr;
        UnloadWindow(widget);
    }
}

} // namespace

bool EndWithoutSaving() { return progress().endWithoutSaving; }

void DestroyWindows()
{
    Forms& f = forms();
    delete f.warning;
    delete f.statistics;
    delete f.options;
    delete f.history;
    delete f.sysTray;
    delete f.main;
    f = Forms{};
    // Windows already handed to deleteLater by the shutdown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ResetStartUpState()
{
    progress().loadStateHasRun = false;
    progress().endWithoutSaving = false;
    progress().lastRunEndedBadly = false;
    progress().settingsUnreadable = false;
    progress().unreadableTold = false;
    progress().settingsKeptAside = false;
}

void OnSystemQuitRequest()
{
    if (!progress().loadStateHasRun) {
        // A half-started program must never write start values over the user's settings.
        progress().endWithoutSaving = true;
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(0, [] {
        if (forms().main && !forms().main->isUnloaded())
            forms().main->Unload(UnloadMode::SystemRequest);
    });
}

void Main()
{
    Guarded("Main", [&] {
        const bool firstInstance = RegisterApp();
        // What a save killed half-way left behind; only while no other instance may be saving.
        if (firstInstance) {
            RemoveLeftoverTemporaries(OwnIniFilePath());
            RemoveLeftoverTemporaries(JournalPath(), false);
        }
        const bool locked = GetLocked();
        // A flag no running instance holds was left by a run that did not end properly: no
        // question then, the start message tells. A Nettal of another user on this file shows
        // by its live journal.
        progress().lastRunEndedBadly = locked && firstInstance && !CrashJournalWriterRuns();
        if ((locked && !progress().lastRunEndedBadly) || !firstInstance) {
            const MsgAnswer answer =
                ask({StartText::tr("Warning: Another instance of Plaskit Nettal seems to be running."),
                     StartText::tr("Are you sure that you want to start another instance?"),
                     StartText::tr("(This could cause the protocol file to become corrupt!)")},
                    MsgButtons::YesNo, MsgIcon::Question);
            if (answer == MsgAnswer::No || progress().endWithoutSaving) {
                progress().endWithoutSaving = true;
                return;
            }
        }
        // Nothing goes into a file that cannot be read; the start says so once. One that holds
        // no text goes aside before a new one is written.
        const SettingsProblem problem = FindSettingsProblem();
        if (problem.notText && firstInstance)
            KeepUnreadableSettingsAside(problem);
        else
            progress().settingsUnreadable = !problem.reason.isEmpty();
        if (!progress().settingsUnreadable && !SetLocked(true))
            warn({StartText::tr("Warning: Unable to set \"IsLocked\"-flag in INI-file!")});
        if (progress().endWithoutSaving)
            return;

        LoadWindows();
        InitArgs();
        OperateArgs();
        if (progress().endWithoutSaving)
            return;

        if (InitApplication()) {
            frmMain* main = forms().main;
            // A window shown and minimised at once is left open by some window managers: it
            // starts minimised (or hidden) instead.
            const bool minimise = store().Settings.StartUpMinimise != 0 || appState().ArgMinimise;
            if (!minimise) {
                main->show();
                main->raise();
                main->activateWindow();
            }
            if (store().Settings.StartUpRunMonitoring != 0 || appState().ArgRun)
                ToggleMonitoringActive(true);
            if (minimise)
                ToggleFormVisibility(main, false);
        } else if (!progress().endWithoutSaving) {
            forms().main->Unload(UnloadMode::AppUnload);
        }
    });
}

bool InitApplication()
{
    bool result = false;
    Guarded("InitApplication", [&] {
        const bool backendFailureTold = !InstallRemoteAccessBackend();
        const bool entriesFailure = !PreInitGUI();
        if (progress().endWithoutSaving)
            return;
        InitApplicationStatus();
        if (progress().endWithoutSaving)
            return;
        InitGUI();
        forms().sysTray = new frmSysTray;
        InstallWriteTroubleNotice();
        forms().sysTray->AddToSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring);
        std::int32_t size = 0;
        std::int32_t count = 0;
        // Without a back end every enumeration fails with 711: after the box that told why,
        // neither that code nor the initialisation summary would say more.
        const bool enumerationFailure = !backendFailureTold && InitRas(size, count) != 0;
        // A service that failed to answer has said so in its own box: the program runs on, and
        // its list fills once the service answers.
        if (!entriesFailure || remoteAccess().RasEntriesResult != 0 || backendFailureTold) {
            result = true;
            return;
        }
        QStringList lines{StartText::tr("Error: The following errors occured during initialisation:"),
                          StartText::tr("- Obtaining available connections failed."),
                          StartText::tr("  (No RAS connections seem to be setup on this system.)")};
        if (enumerationFailure)
            lines << StartText::tr("- Enumerating RAS connections failed.")
                  << StartText::tr("  (OS may not support function needed to operate.)");
        lines << QString() << StartText::tr("A lot of functionality will not work therefore.")
              << StartText::tr("The program maybe in an inoperatable state.") << QString()
              << StartText::tr("Press OK to shutdown the application or Cancel to run anyway.");
        result = ask(lines, MsgButtons::OkCancel, MsgIcon::Critical) == MsgAnswer::Cancel;
    });
    return result;
}

void InitApplicationStatus()
{
    Guarded("InitApplicationStatus", [&] {
        store().Settings = SettingsRecord{};
        MonitorStateRecord& m = store().MonitorState;
        m.MonitoringActive = false;
        m.ConnectionActive = false;
        m.FirstPoll = true;
        m.DialedHere = false;
        m.LimitWarningArmed = true;
        ResetTransfers(true);
        const bool loaded = LoadState();
        progress().loadStateHasRun = true;
        if (!loaded && !ReportUnreadableSettings())
            warn({StartText::tr("Warning: Old settings could not be loaded."), StartText::tr("Assuming first run.")});
        const bool recovered = RecoverJournal();
        // Rewritten at once: a journal of the last run must not stand for this one.
        StartCrashJournal();
        if (loaded || recovered)
            UpdateGUI();
    });
}

void ShutDown()
{
    Guarded("ShutDown", [&] {
        Forms& f = forms();
        if (f.main)
            f.main->StopPolling();
        if (progress().settingsUnreadable) {
            // The start told that nothing is written to that file; the journal keeps the totals.
            WriteCrashJournal();
        } else {
            SaveAtQuit();
        }
        UnloadWindow(f.warning);
        UnloadWindow(f.statistics);
        UnloadWindow(f.options);
        UnloadWindow(f.history);
        if (f.sysTray) {
            f.sysTray->RemoveFromSysTray();
            f.sysTray->deleteLater();
            f.sysTray = nullptr;
        }
        UnregisterApp();
    });
}

} // namespace nettal
