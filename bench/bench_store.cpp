// The store on a settings file of 50,000 transfer records: loading it, reading every record,
// one save, and one plain atomic write of the same bytes for comparison.

#include "platform/clock.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_records.h"
#include "support/bench_support.h"
#include "support/settings_files.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using namespace nettal;

constexpr int RecordCount = 50000;

// Every call a second later, so that every save writes a record of its own.
class SteppingClock final : public Clock {
public:
    // The step comes before the return, so the first call gives 00:00:01; moment_ is mutable
    // because now() is const.
    QDateTime now() const override { return moment_ = moment_.addSecs(1); }

private:
    mutable QDateTime moment_ = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
};

// The order of the members matters: the folder puts the German locale into platform(), and
// RecordsFile then names the sections with it.
struct Environment {
    benchkit::SilentBoxes boxes;
    SteppingClock clock;
    benchkit::DiskProgramFolder folder{boxes, &clock, QLocale(QStringLiteral("de_DE"))};
    QByteArray fileBytes = benchkit::RecordsFile(RecordCount, 256, "RefreshInterval=1000\r\nIsLocked=0\r\n");

    Environment() { reset(); }

    QString iniPath() const { return OwnIniFilePath(); }

    // Puts the same 50,000 records back and drops the cached copy of the file, so that records
    // added by BM_SaveState reach neither the next benchmark nor its own next run; the library may
    // call a benchmark function several times to settle the iteration count.
    void reset()
    {
        folder.writeSettingsFile(fileBytes);
        ClearProfileCache();
        store().IniFileName.clear();
    }
};

Environment& env()
{
    static Environment instance;
    return instance;
}

void BM_LoadStateColdCache(benchmark::State& state)
{
    env().reset();
    for (auto _ : state) {
        ClearProfileCache();
        benchmark::DoNotOptimize(LoadState());
    }
    // Read after the loop, so it stays out of the measured time.
    state.counters["records"] = GetNumRecords();
}
BENCHMARK(BM_LoadStateColdCache)->Unit(benchmark::kMillisecond);

void BM_ReadAllRecords(benchmark::State& state)
{
    env().reset();
    // Loaded before the loop, so the cost of loading is not timed.
    LoadState();
    for (auto _ : state) {
        const std::int32_t n = GetNumRecords();
        Fixed64 sum;
        qsizetype chars = 0;
        for (std::int32_t k = 1; k <= n; ++k) {
            sum += GetBytesSent(k) + GetBytesRcvd(k) + GetDuration(k);
            chars += GetIPAddress(k).size() + GetDate(k).size();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        if (n != RecordCount)
            state.SkipWithError("records missing");
    }
}
BENCHMARK(BM_ReadAllRecords)->Unit(benchmark::kMillisecond);

void BM_SaveState(benchmark::State& state)
{
    env().reset();
    LoadState();
    // Counts 1, 2, 3 and on, so no save finds the received total of the one before.
    std::int64_t step = 0;
    for (auto _ : state) {
        store().MonitorState.BytesRcvdCurrent = ++step; // changed totals: a record is due
        if (!SaveState())
            state.SkipWithError("save failed");
    }
    // The size after the last save, in millions of bytes: 12,500,000 bytes show as 12.5.
    state.counters["file_MB"] = static_cast<double>(QFile(env().iniPath()).size()) / 1e6;
}
BENCHMARK(BM_SaveState)->Unit(benchmark::kMillisecond);

void BM_WriteFileOnce(benchmark::State& state)
{
    env().reset();
    // The bytes are already in memory, so the loop times the atomic write and not the making of
    // the records.
    for (auto _ : state)
        if (!env().folder.fileSystem.writeAtomic(env().iniPath(), env().fileBytes))
            state.SkipWithError("write failed");
    state.counters["file_MB"] = static_cast<double>(env().fileBytes.size()) / 1e6;
}
BENCHMARK(BM_WriteFileOnce)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Must exist before the first env() call, which a benchmark makes once RunSpecifiedBenchmarks
    // is under way.
    nettal::benchkit::ProgramState state;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
