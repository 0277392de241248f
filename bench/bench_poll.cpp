// One poll (UpdateStats) with each back end, against a minimal loop that only does the reads
// the poll needs for the same answer: the simulated line file read and its counters computed;
// for the Linux interfaces the interface list, their state, the route tables and the counters
// of the connected ones. The ratio of the two is printed at the end.

#include "monitor/backends/backend.h"
#include "monitor/backends/backend_factory.h"
#include "monitor/backends/netdev/netdev_backend.h"
#include "monitor/backends/netdev/netlink_links.h"
#include "monitor/backends/netdev/route_table.h"
#include "monitor/backends/netdev/sysfs_reader.h"
#include "monitor/backends/simulated/simulated_backend.h"
#include "monitor/poll.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/monitor_state.h"

#include "support/bench_support.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <dirent.h>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace nettal;

benchkit::SilentBoxes boxes;

void StartMonitoring(std::unique_ptr<RemoteAccessBackend> backend)
{
    SetRemoteAccessBackend(std::move(backend));
    ResetPollState();
    MonitorState = MonitorStateRecord{};
    MonitorState.MonitoringActive = true;
    MonitorState.FirstPoll = false; // no question box inside the loop
}

// --- simulated ------------------------------------------------------------------------------

struct SimulatedFolder {
    QTemporaryDir dir;
    SimulatedFolder() { benchkit::WriteSimulatedLineConnected(dir.path()); }
};

SimulatedFolder& Simulated()
{
    static SimulatedFolder folder;
    return folder;
}

void BM_PollSimulated(benchmark::State& state)
{
    QString error;
    StartMonitoring(CreateRemoteAccessBackend(Simulated().dir.path(), error));
    for (auto _ : state)
        benchmark::DoNotOptimize(UpdateStats());
    if (!MonitorState.ConnectionActive)
        state.SkipWithError("the simulated line was not seen connected");
    SetRemoteAccessBackend(nullptr);
}
BENCHMARK(BM_PollSimulated);

void BM_ReadsSimulated(benchmark::State& state)
{
    const QString path = SimulatedLineFileIn(Simulated().dir.path());
    const QByteArray key = "Simulated ISP=connected ";
    for (auto _ : state) {
        const QByteArray text = platform().fileSystem->readAll(path).value_or(QByteArray());
        const qsizetype at = text.indexOf(key);
        std::int64_t since = 0;
        const char* begin = text.constData() + at + key.size();
        std::from_chars(begin, text.constData() + text.size(), since);
        const std::int64_t now = platform().clock->now().toMSecsSinceEpoch();
        const LinkCounters c = SimulatedBackend::CountersAfter(now - since, 40000, 4000);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ReadsSimulated);

// --- Linux interfaces -----------------------------------------------------------------------

void BM_PollNetdev(benchmark::State& state)
{
    StartMonitoring(std::make_unique<NetdevBackend>());
    for (auto _ : state)
        benchmark::DoNotOptimize(UpdateStats());
    state.SetLabel(MonitorState.ConnectionActive ? "connected" : "no connected interface");
    SetRemoteAccessBackend(nullptr);
}
BENCHMARK(BM_PollNetdev);

void BM_ReadsNetdev(benchmark::State& state)
{
    const std::string root = "/sys/class/net/";
    const char* const counters[] = {"rx_bytes",         "tx_bytes",          "rx_packets",      "tx_packets",
                                    "rx_crc_errors",    "tx_aborted_errors", "rx_frame_errors", "rx_fifo_errors",
                                    "rx_length_errors", "rx_over_errors"};
    bool anyConnected = false;
    for (auto _ : state) {
        const std::set<std::string> routed = netdev::ReadDefaultRouteInterfaces("/proc/net");
        DIR* dir = ::opendir(root.c_str());
        while (const dirent* e = dir ? ::readdir(dir) : nullptr) {
            const std::string name = e->d_name;
            if (name == "." || name == ".." || name == "lo")
                continue;
            if (!netdev::ReadNumberFile(root + name + "/ifindex"))
                continue;
            const bool up = netdev::ReadTrimmedFile(root + name + "/operstate").value_or(std::string()) == "up";
            if (!up || !routed.count(name))
                continue;
            anyConnected = true;
            std::uint64_t sum = 0;
            for (const char* counter : counters)
                sum += static_cast<std::uint64_t>(
                    netdev::ReadNumberFile(root + name + "/statistics/" + counter).value_or(0));
            sum += static_cast<std::uint64_t>(netdev::ReadNumberFile(root + name + "/speed").value_or(0));
            benchmark::DoNotOptimize(sum);
        }
        if (dir)
            ::closedir(dir);
    }
    state.SetLabel(anyConnected ? "connected" : "no connected interface");
}
BENCHMARK(BM_ReadsNetdev);

// The same answer from one rtnetlink dump: every link's state and counters at once; only the
// speed of the connected one still comes from sysfs.
void BM_ReadsNetlink(benchmark::State& state)
{
    bool anyConnected = false;
    std::string error;
    for (auto _ : state) {
        const std::set<std::string> routed = netdev::ReadDefaultRouteInterfaces("/proc/net");
        const auto links = netdev::DumpKernelLinks(error);
        if (!links) {
            state.SkipWithError(error.c_str());
            break;
        }
        for (const netdev::KernelLink& link : *links) {
            if (link.name == "lo" || link.operState != 6 || !routed.count(link.name))
                continue;
            anyConnected = true;
            const netdev::KernelLinkCounters& c = link.counters;
            std::uint64_t sum = c.rxBytes + c.txBytes + c.rxPackets + c.txPackets + c.rxCrcErrors + c.txAbortedErrors
                + c.rxFrameErrors + c.rxFifoErrors + c.rxLengthErrors + c.rxOverErrors;
            sum += static_cast<std::uint64_t>(
                netdev::ReadNumberFile("/sys/class/net/" + link.name + "/speed").value_or(0));
            benchmark::DoNotOptimize(sum);
        }
    }
    state.SetLabel(anyConnected ? "connected" : "no connected interface");
}
BENCHMARK(BM_ReadsNetlink);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installCorePlatform();
    platform().messageBoxes = &boxes;
    benchmark::Initialize(&argc, argv);
    // The poll's cost in multiples of its reads.
    benchkit::RatioReporter reporter(
        {{"poll / reads, simulated", "BM_PollSimulated", "BM_ReadsSimulated"},
         {"poll / reads, netdev", "BM_PollNetdev", "BM_ReadsNetdev"},
         {"poll / reads, netdev against the netlink reads", "BM_PollNetdev", "BM_ReadsNetlink"},
         {"poll / reads, netlink reads against the sysfs reads", "BM_ReadsNetlink", "BM_ReadsNetdev"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
