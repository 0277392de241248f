#pragma once

// Small probes the back-end tests share: wait for a condition with a time limit, and read a
// back end's connections or a connection's counters, expecting success.

#include "monitor/backends/backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace nettal::test {

// True once condition holds, false when it still does not after 5 s.
template <class Condition>
bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline std::vector<BackendConnection> ConnectionsOf(RemoteAccessBackend& b)
{
    std::vector<BackendConnection> active;
    EXPECT_EQ(b.connections(active), 0);
    return active;
}

inline LinkCounters StatisticsOf(RemoteAccessBackend& b, std::uint32_t id)
{
    LinkCounters c;
    EXPECT_EQ(b.statistics(id, c), 0);
    return c;
}

} // namespace nettal::test
