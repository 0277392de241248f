#pragma once

#include "platform/current_instance.h"
#include "platform/state_slots.h"
#include "ui/forms.h"

namespace nettal {

// What the user interface holds for one program run: its windows, and the private state of
// its modules (the tray, the statistics the polls fill). Made after the application object
// and destroyed before it, as the windows are.
class UiState final : public CurrentInstance<UiState> {
public:
    static constexpr const char* StateName = "user interface state";
    UiState() = default;

    Forms forms;
    StateSlots internals;
};

} // namespace nettal
