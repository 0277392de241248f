// One poll (UpdateStats) with each back end, against a minimal loop that only does the reads
// the poll needs for the same answer: the simulated line file read and its counters computed;
// for the Linux interfaces the interface list, their state, the route tables and the counters
// of the connected ones. The ratio of the two is printed at the end.

#include "monitor/backends/backend_factory.h"
#include "monitor/backends/netdev/netdev_backend.h"
#include "monitor/backends/netdev/netlink_links.h"
#include "monitor/backends/netdev/route_table.h"
#include "monitor/backends/netdev/sysfs_reader.h"
#include "monitor/backends/simulated/simulated_backend.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "support/bench_support.h"
#include "support/settings_files.h"
#include "support/timed_polls.h"

#include <benchmark/benchmark.h>

#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace nettal;

// --- simulated ------------------------------------------------------------------------------

void BM_PollSimulated(benchmark::State& state) { benchkit::TimeSimulatedLinePolls(state); }
BENCHMARK(BM_PollSimulated);

void BM_ReadsSimulated(benchmark::State& state)
{
    const QString path = SimulatedLineFileIn(benchkit::TheSimulatedLineFolder().dir.path());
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
    benchkit::StartMonitoring(std::make_unique<NetdevBackend>());
    state.SetLabel(benchkit::TimePolls(state) ? "connected" : "no connected interface");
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

// --- the kernel's own reads of the counted links' counters -----------------------------------
//
// The yardsticks for a netdev poll: the cheapest ways to ask the kernel for the 64-bit counters
// of the links a poll counts (those that are up and carry a default route), written here
// without the program's code. The counted links are found once, outside the timed loop.

std::vector<int> CountedLinkIndexes()
{
    std::vector<int> counted;
    std::string error;
    const std::set<std::string> routed = netdev::ReadDefaultRouteInterfaces("/proc/net");
    if (const auto links = netdev::DumpKernelLinks(error))
        for (const netdev::KernelLink& link : *links)
            if (link.name != "lo" && link.operState == 6 && routed.count(link.name))
                counted.push_back(link.index);
    return counted;
}

// One netlink socket, open for the whole benchmark as a program keeps it.
class StatsSocket {
public:
    StatsSocket() : fd_(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {}
    ~StatsSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StatsSocket(const StatsSocket&) = delete;
    StatsSocket& operator=(const StatsSocket&) = delete;

    // RTM_GETSTATS with only IFLA_STATS_LINK_64: per link index, or as a dump of every link
    // (indexes empty). Returns the sum of the byte counters, or -1.
    std::int64_t read(const std::vector<int>& indexes)
    {
        struct Request {
            nlmsghdr header;
            if_stats_msg body;
        };
        std::array<Request, 8> requests{};
        const std::size_t count = indexes.empty() ? 1 : std::min(indexes.size(), requests.size());
        for (std::size_t i = 0; i < count; ++i) {
            Request& r = requests[i];
            r.header.nlmsg_len = NLMSG_LENGTH(sizeof(if_stats_msg));
            r.header.nlmsg_type = RTM_GETSTATS;
            r.header.nlmsg_flags = NLM_F_REQUEST | (indexes.empty() ? NLM_F_DUMP : 0);
            r.header.nlmsg_seq = ++sequence_;
            r.body.family = AF_UNSPEC;
            r.body.ifindex = indexes.empty() ? 0 : static_cast<std::uint32_t>(indexes[i]);
            r.body.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
        }
        if (::send(fd_, requests.data(), count * sizeof(Request), 0) < 0)
            return -1;
        std::int64_t sum = 0;
        std::size_t answered = 0;
        while (answered < count) {
            const ssize_t received = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
            if (received <= 0)
                return -1;
            int left = static_cast<int>(received);
            for (auto* h = reinterpret_cast<nlmsghdr*>(buffer_.data()); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
                if (h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR) {
                    ++answered;
                    continue;
                }
                if (h->nlmsg_type != RTM_NEWSTATS)
                    continue;
                auto* a = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(h) + NLMSG_HDRLEN
                                                    + NLMSG_ALIGN(sizeof(if_stats_msg)));
                int attributes = static_cast<int>(h->nlmsg_len - NLMSG_LENGTH(sizeof(if_stats_msg)));
                for (; RTA_OK(a, attributes); a = RTA_NEXT(a, attributes)) {
                    if (a->rta_type != IFLA_STATS_LINK_64)
                        continue;
                    rtnl_link_stats64 stats{};
                    std::memcpy(&stats, RTA_DATA(a), std::min<std::size_t>(sizeof stats, RTA_PAYLOAD(a)));
                    sum += static_cast<std::int64_t>(stats.rx_bytes + stats.tx_bytes);
                }
                if (!indexes.empty())
                    ++answered;
            }
        }
        return sum;
    }

private:
    int fd_;
    std::uint32_t sequence_ = 0;
    alignas(nlmsghdr) std::array<char, 32768> buffer_{};
};

// The cheapest: one filtered request per counted link.
void BM_KernelStatsCounted(benchmark::State& state)
{
    const std::vector<int> counted = CountedLinkIndexes();
    if (counted.empty()) {
        state.SkipWithError("no connected interface");
        return;
    }
    StatsSocket socket;
    for (auto _ : state)
        benchmark::DoNotOptimize(socket.read(counted));
    state.SetLabel(std::to_string(counted.size()) + " counted");
}
BENCHMARK(BM_KernelStatsCounted);

// The filtered dump: the same counters of every link.
void BM_KernelStatsDump(benchmark::State& state)
{
    StatsSocket socket;
    for (auto _ : state)
        benchmark::DoNotOptimize(socket.read({}));
}
BENCHMARK(BM_KernelStatsDump);

// The full link dump: every attribute of every link.
void BM_KernelLinkDump(benchmark::State& state)
{
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(netdev::DumpKernelLinks(error));
}
BENCHMARK(BM_KernelLinkDump);

// The text table of every link's counters.
void BM_ProcNetDev(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(netdev::ReadSmallFile("/proc/net/dev", 1 << 20));
}
BENCHMARK(BM_ProcNetDev);

} // namespace

int main(int argc, char** argv)
{
    benchkit::CoreProgram program(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The poll's cost in multiples of its reads.
    benchkit::RatioReporter reporter(
        {{"poll / reads, simulated", "BM_PollSimulated", "BM_ReadsSimulated"},
         {"poll / reads, netdev", "BM_PollNetdev", "BM_ReadsNetdev"},
         {"poll / reads, netdev against the netlink reads", "BM_PollNetdev", "BM_ReadsNetlink"},
         {"poll / reads, netlink reads against the sysfs reads", "BM_ReadsNetlink", "BM_ReadsNetdev"},
         {"poll / reads, netdev against the filtered counted-link request", "BM_PollNetdev", "BM_KernelStatsCounted"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
