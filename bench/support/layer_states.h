#pragma once

#include "monitor/remote_access_state.h"
#include "platform/platform.h"
#include "store/store_state.h"
#include "ui/ui_state.h"

namespace nettal::benchkit {

// The state of the layers up to the windows for the run of a tool or a benchmark program,
// made after its application object.
struct WindowLayerStates {
    PlatformState platform;
    StoreState store;
    RemoteAccessState remoteAccess;
    UiState ui;
};

} // namespace nettal::benchkit
