/*
 * Keeps one settings load hook per store as a bare pointer, null until set; replacing it deletes
 * nothing.
 */
#include "store/settings_record.h"
#include "store/store_state.h"

namespace nettal {

namespace {
struct LoadHookSlot {
    SettingsLoadHook* hook = nullptr;
};
} // namespace

void SetSettingsLoadHook(SettingsLoadHook* hook) { store().internals.get<LoadHookSlot>().hook = hook; }
SettingsLoadHook* GetSettingsLoadHook() { return store().internals.get<LoadHookSlot>().hook; }

} // namespace nettal
