#pragma once

#include "platform/platform.h"

namespace nettal::test {

// The state of the layers below a test, made afresh for every test case by the test main.
struct FreshPlatformState {
    PlatformState platform;
};

} // namespace nettal::test
