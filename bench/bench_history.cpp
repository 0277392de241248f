// The history window on a settings file of 50,000 transfer records: the whole import as the
// user starts it (question answered Yes, records read, log filled and sized, chart drawn) and
// the log shown, cold and warm; and the reading alone for comparison.

#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "store/profile_file.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "support/bench_support.h"
#include "support/settings_files.h"
#include "ui/forms.h"
#include "ui/history/history_import.h"
#include "ui/history/history_window.h"
#include "ui/main/main_gui.h"

#include <QApplication>
#include <QRadioButton>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace nettal;

// Times the history import through the real window, and the reading of the records without it. The
// benchmarks that need the window reach it through env(), which builds the settings file, the
// store path and the window on its first call and then hands out the same instance. They make that
// call before their timed loop, so the setup is not measured. main destroys the window itself
// before it returns.
constexpr int RecordCount = 50000;

// Yes to the import question; anything else is unexpected.
class YesBoxes final : public MessageBoxes {
public:
    MsgAnswer show(const QStringList& lines, MsgButtons buttons, MsgIcon) override
    {
        // Another kind of box is reported on stderr but still answered with Yes, so the run goes
        // on.
        if (buttons != MsgButtons::YesNoCancel)
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(lines.join(QLatin1Char(' '))));
        return MsgAnswer::Yes;
    }
};

// The window's period view reads the clock as it is made.
struct Environment {
    YesBoxes boxes;
    SystemClock clock;
    // Gets the boxes and the clock by address, so both are declared before it and outlive it.
    benchkit::DiskProgramFolder folder{boxes, &clock, QLocale(QStringLiteral("de_DE"))};
    std::unique_ptr<frmHistory> window;

    Environment()
    {
        // The file must exist and IniFileName must point to it before the window is made and the
        // import runs.
        folder.writeSettingsFile(benchkit::RecordsFile(RecordCount, 300));
        store().IniFileName = OwnIniFilePath();
        window = std::make_unique<frmHistory>();
        forms().history = window.get();
        PreInitHistory();
        window->show();
        window->findChild<QRadioButton*>(QStringLiteral("optStatistics"))->setChecked(true);
        QApplication::processEvents();
    }
};

Environment& env()
{
    // Built on the first call, which has to come after main has created the application object,
    // and destroyed only after main has returned.
    static Environment instance;
    return instance;
}

void ImportAndShow(benchmark::State& state, bool coldCache)
{
    frmHistory& window = *env().window;
    auto* log = window.findChild<QTreeView*>(QStringLiteral("lvwCompleteLog"));
    for (auto _ : state) {
        if (coldCache) {
            // Emptying the cache is kept out of the measured time; only the import that follows it
            // counts.
            state.PauseTiming();
            ClearProfileCache();
            state.ResumeTiming();
        }
        window.cmdImport_Click();
        // Paints at once instead of queueing an update, so the drawing of the log falls inside the
        // iteration. processEvents then handles what the import left in the queue.
        log->repaint();
        QApplication::processEvents();
        // Each import has to replace the earlier records: if it appended them, the second
        // iteration would find 100000 and stop here.
        if (window.data.HistoryEntries.size() != RecordCount || !window.data.DataImported)
            state.SkipWithError("records missing");
    }
    state.counters["records"] = static_cast<double>(window.data.HistoryEntries.size());
}

void BM_ImportAndShowLogColdCache(benchmark::State& state) { ImportAndShow(state, true); }
BENCHMARK(BM_ImportAndShowLogColdCache)->Unit(benchmark::kMillisecond);

void BM_ImportAndShowLog(benchmark::State& state) { ImportAndShow(state, false); }
BENCHMARK(BM_ImportAndShowLog)->Unit(benchmark::kMillisecond);

void BM_SizeLogColumns(benchmark::State& state)
{
    frmHistory& window = *env().window;
    for (auto _ : state)
        window.ToggleControls(true);
}
BENCHMARK(BM_SizeLogColumns)->Unit(benchmark::kMillisecond);

void BM_ReadRecordsOnly(benchmark::State& state)
{
    HistoryData data;
    for (auto _ : state) {
        ReadHistoryRecords(OwnIniFilePath(), data);
        benchmark::DoNotOptimize(data.HistoryEntries.size());
    }
}
BENCHMARK(BM_ReadRecordsOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    nettal::benchkit::WindowProgram program(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the arguments it knows, so whatever is left is a mistyped option and ends
    // the run before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The static Environment outlives program, but a widget must not outlive the application
    // object, so the window goes here. The forms entry is cleared next because it still holds the
    // raw pointer.
    env().window.reset();
    forms() = Forms{};
    benchmark::Shutdown();
    return 0;
}
