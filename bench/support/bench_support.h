#pragma once

// What the benchmark programs share: the state of every layer, the programs with and without
// windows, message boxes that only complain, and a console reporter that adds ratios of two
// benchmarks' times. The settings files are in settings_files.h, the timed polls in
// timed_polls.h.

#include "app/app_state.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "support/layer_states.h"

#include <QApplication>
#include <QCoreApplication>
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
struct ProgramState : WindowLayerStates {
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

// A benchmark program without windows: its application, the state of every layer and the
// platform's own services, but for boxes that only complain.
struct CoreProgram {
    CoreProgram(int& argc, char** argv) : app(argc, argv)
    {
        installCorePlatform();
        platform().messageBoxes = &boxes;
    }

    QCoreApplication app;
    ProgramState state;
    SilentBoxes boxes;
};

struct OffscreenUnlessAsked {
    OffscreenUnlessAsked()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

// A benchmark program with windows, drawn offscreen unless a platform is asked for.
struct WindowProgram {
    WindowProgram(int& argc, char** argv) : app(argc, argv) {}

    OffscreenUnlessAsked offscreen; // before the application reads it
    QApplication app;
    ProgramState state;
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

} // namespace nettal::benchkit
