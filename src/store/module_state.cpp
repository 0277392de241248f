/*
 * Defines the shared settings, monitor state and settings file name, and keeps one replaceable
 * load hook, initially null.
 */
#include "store/monitor_state.h"
#include "store/settings_record.h"

namespace nettal {

SettingsRecord Settings;
MonitorStateRecord MonitorState;
QString IniFileName;

namespace {
SettingsLoadHook* loadHook = nullptr;
}

void SetSettingsLoadHook(SettingsLoadHook* hook) { loadHook = hook; }
SettingsLoadHook* GetSettingsLoadHook() { return loadHook; }

} // namespace nettal
