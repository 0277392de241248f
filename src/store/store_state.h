#pragma once

#include "platform/current_instance.h"
#include "platform/state_slots.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"

#include <QString>

namespace nettal {

// What the store holds for one program run: the settings, the counters of monitoring, the
// settings file they belong to, and the private state of its modules (the file cache, the
// crash journal, the write trouble).
class StoreState final : public CurrentInstance<StoreState> {
public:
    static constexpr const char* StateName = "store state";
    StoreState() = default;

    SettingsRecord Settings;
    MonitorStateRecord MonitorState;
    // The full path of the settings file in use; empty while none is known.
    QString IniFileName;
    StateSlots internals;
};

inline StoreState& store() { return StoreState::current(); }

} // namespace nettal
