#pragma once

// The poll timed with a back end, as the poll benchmarks run it.

#include "monitor/backends/backend.h"
#include "monitor/backends/backend_factory.h"
#include "monitor/poll.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "support/settings_files.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace nettal::benchkit {

// Monitoring on with this back end, past its first poll (no question box inside the loop).
inline void StartMonitoring(std::unique_ptr<RemoteAccessBackend> backend)
{
    SetRemoteAccessBackend(std::move(backend));
    ResetPollState();
    store().MonitorState = MonitorStateRecord{};
    store().MonitorState.MonitoringActive = true;
    store().MonitorState.FirstPoll = false;
}

// One poll an iteration, then the back end let go. True when the polls saw a connection.
inline bool TimePolls(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(UpdateStats());
    const bool connected = store().MonitorState.ConnectionActive;
    SetRemoteAccessBackend(nullptr);
    return connected;
}

// The polls of the simulated line in its program folder, connected a minute ago.
inline void TimeSimulatedLinePolls(benchmark::State& state)
{
    QString error;
    StartMonitoring(CreateRemoteAccessBackend(TheSimulatedLineFolder().dir.path(), error));
    if (!TimePolls(state))
        state.SkipWithError("the simulated line was not seen connected");
}

} // namespace nettal::benchkit
