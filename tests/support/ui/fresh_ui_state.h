/*
 * Adds a default-constructed UI state to the fresh monitor state.
 */
#pragma once

#include "support/monitor/fresh_monitor_state.h"
#include "ui/ui_state.h"

namespace nettal::test {

struct FreshUiState : FreshMonitorState {
    UiState ui;
};

} // namespace nettal::test
