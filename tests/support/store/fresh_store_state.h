/*
 * Adds a default-constructed store state to the fresh platform state.
 */
#pragma once

#include "store/store_state.h"
#include "support/platform/fresh_platform_state.h"

namespace nettal::test {

struct FreshStoreState : FreshPlatformState {
    StoreState store;
};

} // namespace nettal::test
