/*
 * Puts the program's global records, hooks and flags back to default or null values in one pass,
 * by plain assignment or through a module's own reset function, so that a test does not start with
 * what another left in them.
 */
#include "support/module_state.h"

#include "app/command_line.h"
#include "app/lifecycle.h"
#include "app/remote_access_setup.h"
#include "app/single_instance.h"
#include "monitor/backends/backend.h"
#include "monitor/monitor_ui.h"
#include "monitor/poll.h"
#include "monitor/ras_layer.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/crash_journal.h"
#include "store/profile_file.h"
#include "store/write_trouble.h"
#include "store/settings_record.h"
#include "ui/forms.h"
#include "ui/tray/notification_area.h"

namespace nettal::test {

void ResetModuleState()
{
    // Start-up.
    ResetStartUpState();
    SetBackendFactory({});
    SetCommandLineText(QString());
    SetDefaultInstanceName(QString());
    ArgHelp = false;
    ArgRun = false;
    ArgMinimise = false;

    // Windows.
    forms() = Forms{};
    shell::SetNotificationArea(nullptr);

    // Monitor.
    SetMonitorUi(nullptr);
    SetRemoteAccessBackend(nullptr);
    RasConnections.clear();
    RasEntriesResult = 0;
    ResetPollState();

    // Store.
    Settings = SettingsRecord{};
    MonitorState = MonitorStateRecord{};
    IniFileName.clear();
    ClearProfileCache();
    SetSettingsLoadHook(nullptr);
    ResetCrashJournal();
    ResetWriteTrouble();

    // The platform services go last, so a reset above that looks one up still finds those set
    // until now.
    platform() = Platform{};
}

} // namespace nettal::test
