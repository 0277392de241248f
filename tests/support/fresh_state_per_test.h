#pragma once

// Included by the test mains only: NETTAL_TEST_STATE_HEADER names the header of the layer
// the program tests, NETTAL_TEST_STATE its fresh state (see tests/CMakeLists.txt).

#include "support/platform/renew_state.h"
#include NETTAL_TEST_STATE_HEADER

#include <gtest/gtest.h>

#include <optional>

namespace nettal::test {

namespace {
std::optional<NETTAL_TEST_STATE>& freshState()
{
    static std::optional<NETTAL_TEST_STATE> state;
    return state;
}

class FreshStatePerTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { RenewState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { freshState().reset(); }
};
} // namespace

void RenewState()
{
    freshState().reset();
    freshState().emplace();
}

inline void InstallFreshStatePerTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest);
}

} // namespace nettal::test
