/*
 * Adds the remote access state to the store state, which is built first.
 */
#pragma once

#include "monitor/remote_access_state.h"
#include "support/store/fresh_store_state.h"

namespace nettal::test {

struct FreshMonitorState : FreshStoreState {
    RemoteAccessState remoteAccess;
};

} // namespace nettal::test
