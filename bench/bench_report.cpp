// "--report" on a settings file of 50,000 transfer records: the report in the process (the
// file read cold, grouped, printed as JSON), the real program run as a script runs it, and
// the store reading every record of the same file cold for comparison.

#include "app/report_output.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "store/profile_file.h"
#include "store/record_reader.h"
#include "store/settings_store.h"
#include "store/transfer_records.h"
#include "support/bench_support.h"
#include "support/settings_files.h"
#include "usage/period_report.h"
#include "usage/usage_file.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

using namespace nettal;

constexpr int RecordCount = 50000;

// The folder's constructor hands pointers to the boxes and the clock to platform(), so both are
// declared before it and outlive it.
struct Environment {
    benchkit::SilentBoxes boxes;
    SystemClock clock;
    benchkit::DiskProgramFolder folder{boxes, &clock};

    Environment()
    {
        folder.writeSettingsFile(
            benchkit::RecordsFile(RecordCount, 256, "TransferLimit=1\r\nTransferLimitValue=1e12\r\n"));
    }
};

Environment& env()
{
    // Built at the first call, which must come after main's ProgramState, because building it
    // writes into platform().
    static Environment instance;
    return instance;
}

void BM_StoreReadsEveryRecord(benchmark::State& state)
{
    const QString file = OwnIniFilePath();
    for (auto _ : state) {
        // Without this, only the first pass would read the file cold and the later ones would time
        // the cache.
        ClearProfileCache();
        const std::int32_t n = GetNumRecords(file);
        Fixed64 sum;
        for (std::int32_t k = 1; k <= n; ++k) {
            const RecordValues& r = ReadRecord(file, k);
            sum += r.sent + r.rcvd + r.duration;
        }
        benchmark::DoNotOptimize(sum);
        if (n != RecordCount)
            state.SkipWithError("records missing");
    }
}
BENCHMARK(BM_StoreReadsEveryRecord)->Unit(benchmark::kMillisecond);

void BM_ReportInProcess(benchmark::State& state)
{
    const auto kind = static_cast<PeriodKind>(state.range(0));
    const QString file = OwnIniFilePath();
    for (auto _ : state) {
        ClearProfileCache();
        UsageFile usage;
        QString error, note;
        if (!ReadUsageFile(file, usage, error, note))
            state.SkipWithError(qPrintable(error));
        const PeriodReport report = BuildPeriodReport(usage, kind, QDateTime::currentDateTime(), platform().locale);
        benchmark::DoNotOptimize(PeriodReportJson(report));
    }
    state.SetLabel(qPrintable(PeriodKindName(kind)));
}
// Each argument becomes part of the benchmark's name, as in BM_ReportInProcess/2, and main's
// ratios look the times up by these names, so a changed PeriodKind value would break or misdirect
// a ratio.
BENCHMARK(BM_ReportInProcess)
    ->Arg(static_cast<int>(PeriodKind::Day))
    ->Arg(static_cast<int>(PeriodKind::Month))
    ->Arg(static_cast<int>(PeriodKind::Billing))
    ->Unit(benchmark::kMillisecond);

// The program started, the report printed, the program ended.
void BM_ReportProgram(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(NETTAL_BINARY),
                {QStringLiteral("--report"), QStringLiteral("--json"), QStringLiteral("--file"), OwnIniFilePath()});
        // The exit code is asked for only once the program has ended; one that cannot start, or
        // runs over 30 seconds, already fails the first test.
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            state.SkipWithError("the report failed");
        benchmark::DoNotOptimize(p.readAllStandardOutput());
    }
}
// The work is done in a child process, so the wall clock, not this process's CPU time, must decide
// the number of iterations. UseRealTime also adds the /real_time that main's ratio asks for.
BENCHMARK(BM_ReportProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    nettal::benchkit::ProgramState state;
    // The benchmarks take their path from OwnIniFilePath() and do not call env() themselves, so
    // the folder and its file must be made here, before the first run.
    env();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // RatioReporter divides times given in each run's own unit, so both sides of a ratio need the
    // same one: 120 ms over 80 ms prints 1.50.
    nettal::benchkit::RatioReporter reporter({
        {"report by month / store reads every record", "BM_ReportInProcess/2", "BM_StoreReadsEveryRecord"},
        {"report by day / store reads every record", "BM_ReportInProcess/0", "BM_StoreReadsEveryRecord"},
        {"report program (month, JSON) / store reads every record", "BM_ReportProgram/real_time",
         "BM_StoreReadsEveryRecord"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
