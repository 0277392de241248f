#pragma once

// What the benchmarks share: message boxes that only complain, a console reporter that adds
// ratios of two benchmarks' times, a simulated line connected a minute ago, and a settings file
// of many records as the program writes them.

#include "app/app_state.h"
#include "monitor/backends/backend_factory.h"
#include "monitor/remote_access_state.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/regional_format.h"
#include "store/store_state.h"
#include "ui/ui_state.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nettal::benchkit {

// The state of every layer for the run of a benchmark program, made after its application
// object.
struct ProgramState {
    PlatformState platform;
    StoreState store;
    RemoteAccessState remoteAccess;
    UiState ui;
    AppState app;
};

// No box is expected while a benchmark runs; one that comes is named on standard error.
class SilentBoxes final : public MessageBoxes {
public:
    explicit SilentBoxes(MsgAnswer answer = MsgAnswer::Ok) : answer_(answer) {}
    MsgAnswer show(const QStringList& lines, MsgButtons, MsgIcon) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(lines.join(QLatin1Char(' '))));
        return answer_;
    }

private:
    MsgAnswer answer_;
};

// The usual table, then "label: numerator / denominator" for each ratio asked for.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string label;
        std::string numerator;
        std::string denominator;
    };
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : ratios_) {
            // With repetitions only the aggregates may have been reported: the medians then.
            auto n = times_.find(ratio.numerator);
            if (n == times_.end())
                n = times_.find(ratio.numerator + "_median");
            auto d = times_.find(ratio.denominator);
            if (d == times_.end())
                d = times_.find(ratio.denominator + "_median");
            if (n != times_.end() && d != times_.end() && d->second > 0)
                std::printf("%s: %.2f\n", ratio.label.c_str(), n->second / d->second);
        }
    }
    // The time of a benchmark run so far, 0 when it has not run.
    double time(const std::string& name) const
    {
        const auto t = times_.find(name);
        return t != times_.end() ? t->second : 0;
    }

private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> times_;
};

// A settings file choosing the simulated line, and the line connected a minute ago; the line
// file is dated then too, as after a dial, so its parsed copy is reused.
inline void WriteSimulatedLineConnected(const QString& folder)
{
    QFile ini(SettingsFileIn(folder));
    ini.open(QIODevice::WriteOnly);
    ini.write("[RemoteAccess]\r\nBackend=simulated\r\n");
    ini.close();
    QFile lines(SimulatedLineFileIn(folder));
    lines.open(QIODevice::WriteOnly);
    const QDateTime dialled = QDateTime::currentDateTime().addSecs(-60);
    lines.write("[Lines]\r\nSimulated ISP=connected " + QByteArray::number(dialled.toMSecsSinceEpoch()) + "\r\n");
    lines.flush();
    lines.setFileTime(dialled, QFileDevice::FileModificationTime);
}

// count records as the program writes them (the sections first, the settings after them),
// every three hours from 2001, with addressCount different addresses; extraSettings is
// appended to the settings section.
inline QByteArray RecordsFile(int count, int addressCount, const QByteArray& extraSettings = {})
{
    const QLocale& locale = platform().locale;
    QByteArray sections;
    QByteArray bookkeeping = "[Settings]\r\n";
    QDateTime moment(QDate(2001, 1, 1), QTime(8, 0));
    QByteArray name;
    for (int k = 1; k <= count; ++k) {
        moment = moment.addSecs(3 * 3600 + 17);
        name = RecordSectionName(moment, locale).toLocal8Bit();
        sections += "[" + name + "]\r\nSent=" + QByteArray::number(k * 1000LL)
            + "\r\nRcvd=" + QByteArray::number(k * 9000LL) + "\r\nDuration=" + QByteArray::number(k * 60000LL)
            + "\r\nIPAddress=10.0." + QByteArray::number(k % addressCount) + ".1\r\n";
        bookkeeping += "DateStamp" + QByteArray::number(k) + "=" + name + "\r\n";
    }
    bookkeeping += "LastState=" + name + "\r\nLastDateStamp=" + QByteArray::number(count) + "\r\n" + extraSettings;
    return sections + bookkeeping;
}

} // namespace nettal::benchkit
