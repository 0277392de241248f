// Draws the history chart in a window with its choice lists, for a series of choices, and
// saves each as a PNG: chart_screenshots OUTPUT_FOLDER. Run it under a display (xvfb-run -a).

#include "monitor/remote_access_state.h"
#include "platform/platform.h"
#include "store/store_state.h"
#include "ui/history/chart/chart_control.h"
#include "ui/history/history_diagram.h"
#include "ui/main/choice_lists.h"
#include "ui/main/main_gui.h"
#include "ui/ui_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

using namespace nettal;

// Daily records of a month-by-month reset line: running totals that grow and fall back.
QList<HistoryEntry> SyntheticHistory(int count)
{
    QList<HistoryEntry> entries;
    qint64 rcvd = 0;
    qint64 sent = 0;
    qint64 duration = 0;
    quint32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int k = 1; k <= count; ++k) {
        if (k % 30 == 1) {
            rcvd = sent = duration = 0;
        }
        const qint64 day = 40 + static_cast<qint64>(next() % 260);
        rcvd += day * 1048576;
        sent += day * 1048576 / (6 + static_cast<qint64>(next() % 6));
        duration += (30 + static_cast<qint64>(next() % 200)) * 60000;
        HistoryEntry e;
        e.Date = QStringLiteral("2024-01-01");
        e.Time = QStringLiteral("12:00:00");
        e.Rcvd = Fixed64::fromInt(rcvd);
        e.Sent = Fixed64::fromInt(sent);
        e.Duration = Fixed64::fromInt(duration);
        entries.append(e);
    }
    return entries;
}

struct Shot {
    const char* file;
    int records;
    int chartType, dataType, dataToShow, unit;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The state of the layers the tool draws with, for this run.
    nettal::PlatformState platformLayer;
    nettal::StoreState storeLayer;
    nettal::RemoteAccessState monitorLayer;
    nettal::UiState uiLayer;
    if (argc < 2) {
        std::fprintf(stderr, "usage: chart_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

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
    layout->addLayout(choices);
    ChartControl* chart = CreateChartControl(&window);
    layout->addWidget(chart->widget(), 1);
    chkShowXLines->setChecked(true);
    chkShowYLines->setChecked(true);

    HistoryData data;
    HistoryDiagram diagram(
        data, {cboChartType, cboDataType, cboTransferUnit, cboDataToShow, chkShowXLines, chkShowYLines, chart});
    diagram.InitDiagram();
    QObject::connect(cboChartType, &QComboBox::currentIndexChanged, [&] { diagram.cboChartType_Change(); });
    QObject::connect(cboDataType, &QComboBox::currentIndexChanged, [&] { diagram.cboDataType_Click(); });
    QObject::connect(cboTransferUnit, &QComboBox::currentIndexChanged, [&] { diagram.cboTransferUnit_Click(); });
    QObject::connect(cboDataToShow, &QComboBox::currentIndexChanged, [&] { diagram.cboDataToShow_Click(); });
    QObject::connect(chkShowXLines, &QCheckBox::toggled, [&] { diagram.chkShowXLines_Click(); });
    QObject::connect(chkShowYLines, &QCheckBox::toggled, [&] { diagram.chkShowYLines_Click(); });
    FillChoiceList(cboChartType,
                   {QStringLiteral("plot as line"), QStringLiteral("plot as bars"), QStringLiteral("plot as area"),
                    QStringLiteral("plot as step")},
                   false);
    FillChoiceList(
        cboDataType,
        {QStringLiteral("total transfer"), QStringLiteral("differential transfer"), QStringLiteral("percentual")},
        false);
    FillTransferUnitComboBox(cboTransferUnit);
    FillChoiceList(cboDataToShow,
                   {QStringLiteral("Rcvd and Sent"), QStringLiteral("Received only"), QStringLiteral("Sent only"),
                    QStringLiteral("Total (rcvd+sent)"), QStringLiteral("Duration")},
                   false);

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
        data.HistoryEntries = SyntheticHistory(s.records);
        data.DataImported = true;
        data.StartRecord = 1;
        data.StopRecord = s.records;
        cboTransferUnit->setEnabled(true);
        cboChartType->setCurrentIndex(s.chartType);
        cboDataToShow->setCurrentIndex(s.dataToShow);
        cboDataType->setCurrentIndex(s.dataType);
        cboTransferUnit->setCurrentIndex(s.unit);
        diagram.PlotRows();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(s.file);
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
