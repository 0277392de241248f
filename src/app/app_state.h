#pragma once

#include "platform/current_instance.h"
#include "platform/state_slots.h"

#include <cstdint>

namespace nettal {

// What start-up holds for one program run: the three switches of the command line, the
// single-instance guard, and the private state of its modules (the command line's text, the
// start-up's progress, the status service).
class AppState final : public CurrentInstance<AppState> {
public:
    static constexpr const char* StateName = "application state";
    AppState() = default;

    bool ArgHelp = false;
    bool ArgRun = false;
    bool ArgMinimise = false;
    // The guard's socket; 0 while none is held.
    std::int32_t MutexHandle = 0;
    StateSlots internals;
};

inline AppState& appState() { return AppState::current(); }

} // namespace nettal
