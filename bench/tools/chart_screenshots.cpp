// Draws the history chart in a window with its choice lists, for a series of choices, and
// saves each as a PNG: chart_screenshots OUTPUT_FOLDER. Run it under a display (xvfb-run -a).

#include "support/screenshot_tool.h"
#include "support/ui/chart_controls.h"
#include "ui/history/chart/chart_control.h"
#include "ui/history/history_diagram.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace {

using namespace nettal;

// Daily records of a month-by-month reset line: running totals that grow and fall back.
QList<HistoryEntry> SyntheticHistory(int count)
{
    QList<HistoryEntry> entries;
    qint64 rcvd = 0;
    qint64 sent = 0;
    qint64 duration = 0;
    // The fixed seed and unsigned arithmetic that wraps at 32 bits give the same numbers on every
    // run, so shots with equal record counts draw equal data.
    quint32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int k = 1; k <= count; ++k) {
        // True for k = 1, 31, 61 and so on. The totals are cleared before the day is added, so
        // record 31 holds one day's figures, not zero.
        if (k % 30 == 1) {
            rcvd = sent = duration = 0;
        }
        const qint64 day = 40 + static_cast<qint64>(next() % 260);
        rcvd += day * 1048576;
        // The divisor runs from 6 to 11: a day of 120 units received, with divisor 6, adds 20
        // sent.
        sent += day * 1048576 / (6 + static_cast<qint64>(next() % 6));
        duration += (30 + static_cast<qint64>(next() % 200)) * 60000;
        entries.append(test::Entry(rcvd, sent, duration, QStringLiteral("2024-01-01"), QStringLiteral("12:00:00")));
    }
    return entries;
}

// The last four fields are indexes into the choice lists, so a list filled in another order
// changes what a picture shows while its file name stays.
struct Shot {
    const char* file;
    int records;
    int chartType, dataType, dataToShow, unit;
};

} // namespace

int main(int argc, char** argv)
{
    // Holds the QApplication, so it must be made before the first widget.
    const benchkit::ScreenshotTool tool(argc, argv);
    if (tool.folder.isEmpty())
        return 2;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Plaskit Nettal - History"));
    auto* choices = new QHBoxLayout;
    auto* cboChartType = new QComboBox;
    auto* cboDataType = new QComboBox;
    auto* cboTransferUnit = new QComboBox;
    auto* cboDataToShow = new QComboBox;
    auto* chkShowXLines = new QCheckBox(QStringLiteral("Show X-lines"));
    auto* chkShowYLines = new QCheckBox(QStringLiteral("Show Y-lines"));
    for (QWidget* w : std::initializer_list<QWidget*>{cboChartType, cboDataType, cboTransferUnit, cboDataToShow,
                                                      chkShowXLines, chkShowYLines})
        choices->addWidget(w);
    auto* layout = new QVBoxLayout(&window);
    // The lists and check boxes were made without a parent; adding their row to the window's
    // layout makes the window their owner.
    layout->addLayout(choices);
    ChartControl* chart = CreateChartControl(&window);
    layout->addWidget(chart->widget(), 1);

    HistoryData data;
    const DiagramControls controls{cboChartType,  cboDataType, cboTransferUnit, cboDataToShow, chkShowXLines,
                                   chkShowYLines, chart};
    // Locals are destroyed in reverse order, so the diagram goes before the data, the controls and
    // the window it was made with.
    const std::unique_ptr<HistoryDiagram> diagram = test::MakeDiagram(data, controls);
    test::ConnectChartHandlers(controls, *diagram);
    // The lists need their entries before the loop, as setCurrentIndex has nothing to select in an
    // empty one.
    test::FillChartChoices(controls);

    window.resize(900, 560);
    window.show();

    const Shot shots[] = {
        {"chart-line-two-series.png", 45, 0, 0, 0, 2},       {"chart-bars-two-series.png", 45, 1, 1, 0, 2},
        {"chart-area-two-series.png", 45, 2, 0, 0, 2},       {"chart-step-two-series.png", 45, 3, 1, 0, 2},
        {"chart-percentual-received.png", 45, 0, 2, 1, 0},   {"chart-differential-sent.png", 45, 1, 1, 2, 1},
        {"chart-total-rcvd-sent.png", 45, 2, 0, 3, 3},       {"chart-duration-minutes.png", 45, 3, 0, 4, 2},
        {"chart-10000-records-line.png", 10000, 0, 0, 0, 3}, {"chart-10000-records-bars.png", 10000, 1, 1, 0, 2},
        {"chart-10000-records-area.png", 10000, 2, 0, 0, 3}, {"chart-32767-records-step.png", 32767, 3, 0, 4, 3},
    };
    for (const Shot& s : shots) {
        test::ImportEntries(data, SyntheticHistory(s.records), cboTransferUnit);
        cboChartType->setCurrentIndex(s.chartType);
        cboDataToShow->setCurrentIndex(s.dataToShow);
        cboDataType->setCurrentIndex(s.dataType);
        cboTransferUnit->setCurrentIndex(s.unit);
        // Asked for outright, because setting an index that is already current emits no change
        // signal.
        diagram->PlotRows();
        // The program never enters exec(), so waiting events are handled here; further rounds take
        // up events posted during the earlier ones.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        if (!tool.save(window, s.file))
            return 1;
    }
    return 0;
}
