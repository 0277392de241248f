// The crash journal's cost beside the poll it rides on: one poll (UpdateStats) with the
// simulated line, one journal write (the atomic replace of a small file, flushed to disk, as
// it happens at most every 10 s), and the check every other poll makes before it skips the
// write. The journal write's share of a poll's time is printed at the end.

#include "monitor/backends/backend.h"
#include "monitor/backends/backend_factory.h"
#include "monitor/backends/simulated/simulated_backend.h"
#include "monitor/poll.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "platform/program_folder.h"
#include "store/crash_journal.h"
#include "store/monitor_state.h"

#include "support/bench_support.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace nettal;

benchkit::SilentBoxes boxes;

// The program folder with the simulated line connected a minute ago; the journal goes there.
struct Folder {
    QTemporaryDir dir;
    FixedProgramFolder folder{dir.path()};
    Folder() { benchkit::WriteSimulatedLineConnected(dir.path()); }
};

Folder& TheFolder()
{
    static Folder folder;
    return folder;
}

void BM_PollSimulated(benchmark::State& state)
{
    QString error;
    SetRemoteAccessBackend(CreateRemoteAccessBackend(TheFolder().dir.path(), error));
    ResetPollState();
    MonitorState = MonitorStateRecord{};
    MonitorState.MonitoringActive = true;
    MonitorState.FirstPoll = false; // no question box inside the loop
    for (auto _ : state)
        benchmark::DoNotOptimize(UpdateStats());
    if (!MonitorState.ConnectionActive)
        state.SkipWithError("the simulated line was not seen connected");
    SetRemoteAccessBackend(nullptr);
}
BENCHMARK(BM_PollSimulated);

void BM_JournalWrite(benchmark::State& state)
{
    MonitorState.BytesRcvdTotal = Fixed64::fromInt(123456789);
    MonitorState.BytesSentTotal = Fixed64::fromInt(12345678);
    MonitorState.DurationTotal = Fixed64::fromInt(3600000);
    MonitorState.IPAddress = QStringLiteral("192.168.10.20");
    for (auto _ : state) {
        ++MonitorState.BytesRcvdCurrent;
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
        ++MonitorState.BytesRcvdCurrent;
        UpdateCrashJournal();
    }
    RemoveCrashJournal();
}
BENCHMARK(BM_JournalSkipped);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installCorePlatform();
    platform().messageBoxes = &boxes;
    platform().programFolder = &TheFolder().folder;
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
