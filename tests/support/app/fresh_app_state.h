/*
 * Adds the app state to the UI state, which is built first.
 */
#pragma once

#include "app/app_state.h"
#include "support/ui/fresh_ui_state.h"

namespace nettal::test {

struct FreshAppState : FreshUiState {
    AppState app;
};

} // namespace nettal::test
