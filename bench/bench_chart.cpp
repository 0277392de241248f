// PlotRows of 32,767 records with two series in each chart type, including the drawing of the
// chart into an 800 x 500 image; and the drawing alone, for comparison.

#include "platform/platform.h"
#include "support/bench_support.h"
#include "support/ui/chart_controls.h"
#include "ui/history/chart/chart_control.h"
#include "ui/history/history_diagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace nettal;

// Measures how long the history chart takes to plot and draw. main builds one ChartBench and
// publishes it through the global pointer, and both benchmarks reuse its controls and data. Each
// picks its case by setting the combo boxes and calling the diagram's change handler, then has
// PlotRows pass the records to the chart and renders that to an image. The benchmarks differ in
// whether PlotRows is inside the timed loop.
constexpr int Records = 32767;
const QSize ImageSize(800, 500);

// The chart's controls and a history of growing totals with a reset every thirty records.
struct ChartBench {
    QWidget window;
    QComboBox cboChartType, cboDataType, cboTransferUnit, cboDataToShow;
    QCheckBox chkShowXLines, chkShowYLines;
    ChartControl* chart = CreateChartControl(&window);
    HistoryData data;
    // Declared last, so it is destroyed first, while the data and controls handed to MakeDiagram
    // still exist.
    std::unique_ptr<HistoryDiagram> diagram;

    ChartBench()
    {
        const DiagramControls controls{&cboChartType,  &cboDataType, &cboTransferUnit, &cboDataToShow, &chkShowXLines,
                                       &chkShowYLines, chart};
        diagram = test::MakeDiagram(data, controls);
        test::FillChartChoices(controls);
        QList<HistoryEntry> entries;
        qint64 rcvd = 0, sent = 0;
        for (qint64 k = 1; k <= Records; ++k) {
            // True for k = 1, 31, 61 and so on, so the first record starts from zero as well.
            if (k % 30 == 1)
                rcvd = sent = 0;
            rcvd += 1048576 + (k * 7919) % 300000000;
            // For k = 287 the product 30057223 leaves 57223, so the record adds 122759. The
            // remainder makes the steps rise and fall instead of growing steadily.
            sent += 65536 + (k * 104729) % 30000000;
            entries.append(test::Entry(rcvd, sent, k * 60000LL, QString(), QString()));
        }
        test::ImportEntries(data, entries, &cboTransferUnit);
        window.resize(ImageSize);
    }
};

ChartBench* bench = nullptr;

void BM_PlotRowsAndDraw(benchmark::State& state)
{
    bench->cboChartType.setCurrentIndex(static_cast<int>(state.range(0)));
    // Called directly because Qt emits no index change signal when the index is already the wanted
    // one.
    bench->diagram->cboChartType_Change();
    bench->cboDataType.setCurrentIndex(static_cast<int>(state.range(1)));
    bench->cboTransferUnit.setCurrentIndex(2);
    for (auto _ : state) {
        bench->diagram->PlotRows();
        const QImage image = bench->chart->render(ImageSize);
        benchmark::DoNotOptimize(image.constBits());
    }
}
// Chart type (0 line, 1 bars, 2 area, 3 step) x data type (0 totals, 1 differences, 2 percent).
BENCHMARK(BM_PlotRowsAndDraw)
    ->ArgNames({"type", "data"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

void BM_DrawOnly(benchmark::State& state)
{
    bench->cboChartType.setCurrentIndex(static_cast<int>(state.range(0)));
    bench->diagram->cboChartType_Change();
    bench->cboDataType.setCurrentIndex(0);
    // Plotted once before the loop, so the timing covers render alone.
    bench->diagram->PlotRows();
    for (auto _ : state) {
        const QImage image = bench->chart->render(ImageSize);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawOnly)->ArgName("type")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchkit::WindowProgram program(argc, argv);
    benchkit::SilentBoxes boxes;
    platform().messageBoxes = &boxes;
    // Widgets need the application object, so this comes after program and is destroyed before it.
    ChartBench chart;
    bench = &chart;
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
