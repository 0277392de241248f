// The crash journal's cost beside the poll it rides on: one poll (UpdateStats) with the
// simulated line, one journal write (the atomic replace of a small file, flushed to disk, as
// it happens at most every 10 s), and the check every other poll makes before it skips the
// write. The journal write's share of a poll's time is printed at the end.

#include "platform/clock.h"
#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"
#include "support/bench_support.h"
#include "support/settings_files.h"
#include "support/timed_polls.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

using namespace nettal;

void BM_PollSimulated(benchmark::State& state) { benchkit::TimeSimulatedLinePolls(state); }
BENCHMARK(BM_PollSimulated);

void BM_JournalWrite(benchmark::State& state)
{
    store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(123456789);
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(12345678);
    store().MonitorState.DurationTotal = Fixed64::fromInt(3600000);
    store().MonitorState.IPAddress = QStringLiteral("192.168.10.20");
    for (auto _ : state) {
        ++store().MonitorState.BytesRcvdCurrent;
        if (!WriteCrashJournal())
            state.SkipWithError("the journal could not be written");
    }
    RemoveCrashJournal();
}
BENCHMARK(BM_JournalWrite)->UseRealTime();

// The check of the polls in between: the values changed, the last write is younger than 10 s.
void BM_JournalSkipped(benchmark::State& state)
{
    WriteCrashJournal();
    for (auto _ : state) {
        ++store().MonitorState.BytesRcvdCurrent;
        UpdateCrashJournal();
    }
    RemoveCrashJournal();
}
BENCHMARK(BM_JournalSkipped);

// How much counted traffic a kill can take with it, at polls of 1, 5 and 10 s: an hour of
// simulated polls (their timer late by up to 5 %, now and then a poll skipped while a box is
// open), the line carrying one byte a millisecond, the journal's own timer fired when due.
// The worst gap between what the polls counted and what the journal holds is the loss of a
// kill at the worst moment; it must stay within 10 s at every interval.
class SimulatedClock final : public Clock {
public:
    QDateTime now() const override { return start.addMSecs(ms); }
    std::int64_t monotonicMs() const override { return ms; }
    QDateTime start = QDateTime(QDate(2024, 3, 18), QTime(10, 0));
    std::int64_t ms = 0;
};

void BM_JournalLoss(benchmark::State& state)
{
    const auto pollMs = static_cast<std::int32_t>(state.range(0));
    SimulatedClock clock;
    Clock* const realClock = platform().clock;
    platform().clock = &clock;
    store().Settings.RefreshInterval = pollMs;
    std::int64_t worstMs = 0;
    std::mt19937 random(20261219u);
    for (auto _ : state) {
        store().MonitorState = MonitorStateRecord{};
        ResetCrashJournal();
        std::int64_t journalHolds = 0; // the poll moment whose figures the journal holds
        std::int64_t counted = 0; // the moment of the last poll
        while (clock.ms < 3600 * 1000) {
            const std::int64_t next =
                clock.ms + pollMs + std::uniform_int_distribution<std::int64_t>(0, pollMs / 20)(random);
            // Just before a write is the worst moment for a kill: before the journal's timer,
            // when it comes due before the next poll, and before that poll.
            worstMs = std::max(worstMs, counted - journalHolds);
            if (const std::optional<std::int64_t> due = CrashJournalDueAtMs(); due && *due < next) {
                clock.ms = std::max(clock.ms, *due);
                CrashJournalTimerDue();
                if (!CrashJournalDueAtMs())
                    journalHolds = counted;
            }
            worstMs = std::max(worstMs, counted - journalHolds);
            clock.ms = next;
            // One poll in fifty does not run (its predecessor waits in a message box).
            if (std::uniform_int_distribution<int>(0, 49)(random) == 0)
                continue;
            counted = clock.ms;
            store().MonitorState.BytesRcvdCurrent = counted;
            UpdateCrashJournal();
            if (!CrashJournalDueAtMs())
                journalHolds = counted;
        }
        clock.ms = 0;
    }
    platform().clock = realClock;
    RemoveCrashJournal();
    state.counters["worst_loss_s"] = static_cast<double>(worstMs) / 1000.0;
    if (worstMs > JournalIntervalMs)
        state.SkipWithError("a kill could lose more than 10 s of counted traffic");
}
BENCHMARK(BM_JournalLoss)->Arg(1000)->Arg(5000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchkit::CoreProgram program(argc, argv);
    // The journal goes to the program folder of the simulated line.
    platform().programFolder = &benchkit::TheSimulatedLineFolder().folder;
    benchmark::Initialize(&argc, argv);
    benchkit::RatioReporter reporter({});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double poll = reporter.time("BM_PollSimulated");
    const double write = reporter.time("BM_JournalWrite/real_time");
    const double skipped = reporter.time("BM_JournalSkipped");
    if (poll > 0)
        std::printf("journal write = %.1f polls, check between writes = %.2f of a poll; at one poll a second "
                    "and one write in 10 s: %.1f us of journal per second of monitoring (%.4f %% of the time)\n",
                    write / poll, skipped / poll, (write / 10.0 + skipped) / 1000.0,
                    (write / 10.0 + skipped) / 1e9 * 100.0);
    benchmark::Shutdown();
    return 0;
}
