#include "monitor/backends/netdev/netlink_links.h"
#include "monitor/backends/netdev/sysfs_reader.h"

#include <gtest/gtest.h>

#include <linux/if.h>

#include <filesystem>
#include <map>

namespace nettal::test {
namespace {

using netdev::DumpKernelLinks;
using netdev::KernelLink;
using netdev::ReadNumberFile;
using netdev::ReadTrimmedFile;

std::string Attribute(const std::string& name, const std::string& file)
{
    return "/sys/class/net/" + name + "/" + file;
}

std::uint64_t SysfsCounter(const std::string& name, const char* counter)
{
    return static_cast<std::uint64_t>(ReadNumberFile(Attribute(name, std::string("statistics/") + counter)).value_or(-1));
}

// The dump lists exactly the interfaces of sysfs, with their index, flags and kind of device.
TEST(NetlinkLinks, ListsEveryInterfaceThatSysfsShows)
{
    std::string error;
    const auto links = DumpKernelLinks(error);
    ASSERT_TRUE(links.has_value()) << error;
    std::map<std::string, int> sysfs;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net"))
        sysfs[entry.path().filename().string()] = static_cast<int>(ReadNumberFile(Attribute(entry.path().filename().string(), "ifindex")).value_or(-1));
    std::map<std::string, int> dumped;
    for (const KernelLink& link : *links) {
        dumped[link.name] = link.index;
        // The dump adds the operational bits (running, lower up, dormant) that sysfs keeps apart.
        const unsigned operational = IFF_RUNNING | IFF_LOWER_UP | IFF_DORMANT;
        EXPECT_EQ(static_cast<std::int64_t>(link.flags & ~operational & 0xffff),
                  ReadNumberFile(Attribute(link.name, "flags"), 16).value_or(-1) & 0xffff)
            << link.name;
        EXPECT_EQ(static_cast<std::int64_t>(link.type), ReadNumberFile(Attribute(link.name, "type")).value_or(-1))
            << link.name;
        EXPECT_TRUE(link.hasCounters) << link.name;
    }
    EXPECT_EQ(dumped, sysfs);
    ASSERT_TRUE(dumped.count("lo"));
    EXPECT_EQ(dumped["lo"], 1);
}

// Each counter of the dump lies between two sysfs reads taken around it: the same figures.
TEST(NetlinkLinks, CountersAgreeWithSysfs)
{
    struct Counter {
        const char* file;
        std::uint64_t netdev::KernelLinkCounters::*field;
    };
    const Counter counters[] = {
        { "rx_bytes", &netdev::KernelLinkCounters::rxBytes },
        { "tx_bytes", &netdev::KernelLinkCounters::txBytes },
        { "rx_packets", &netdev::KernelLinkCounters::rxPackets },
        { "tx_packets", &netdev::KernelLinkCounters::txPackets },
        { "rx_errors", &netdev::KernelLinkCounters::rxErrors },
        { "tx_errors", &netdev::KernelLinkCounters::txErrors },
        { "rx_crc_errors", &netdev::KernelLinkCounters::rxCrcErrors },
        { "tx_aborted_errors", &netdev::KernelLinkCounters::txAbortedErrors },
        { "rx_frame_errors", &netdev::KernelLinkCounters::rxFrameErrors },
        { "rx_fifo_errors", &netdev::KernelLinkCounters::rxFifoErrors },
        { "rx_length_errors", &netdev::KernelLinkCounters::rxLengthErrors },
        { "rx_over_errors", &netdev::KernelLinkCounters::rxOverErrors },
    };
    std::string error;
    const auto names = DumpKernelLinks(error);
    ASSERT_TRUE(names.has_value()) << error;
    for (const KernelLink& named : *names) {
        for (const Counter& counter : counters) {
            const std::uint64_t before = SysfsCounter(named.name, counter.file);
            const auto links = DumpKernelLinks(error);
            const std::uint64_t after = SysfsCounter(named.name, counter.file);
            ASSERT_TRUE(links.has_value()) << error;
            for (const KernelLink& link : *links) {
                if (link.name != named.name)
                    continue;
                EXPECT_GE(link.counters.*counter.field, before) << link.name << " " << counter.file;
                EXPECT_LE(link.counters.*counter.field, after) << link.name << " " << counter.file;
            }
        }
    }
}

// The operational state and carrier the dump gives are the ones sysfs spells out.
TEST(NetlinkLinks, OperationalStateMatchesSysfs)
{
    static const char* const OperStates[] = { "unknown", "notpresent", "down", "lowerlayerdown",
                                              "testing", "dormant", "up" };
    std::string error;
    const auto links = DumpKernelLinks(error);
    ASSERT_TRUE(links.has_value()) << error;
    for (const KernelLink& link : *links) {
        ASSERT_LT(link.operState, std::size(OperStates)) << link.name;
        EXPECT_EQ(ReadTrimmedFile(Attribute(link.name, "operstate")).value_or("?"), OperStates[link.operState])
            << link.name;
        if (const auto carrier = ReadNumberFile(Attribute(link.name, "carrier")); carrier && link.carrier) {
            EXPECT_EQ(*carrier, *link.carrier) << link.name;
        }
        if (const auto ups = ReadNumberFile(Attribute(link.name, "carrier_up_count")); ups && link.carrierUpCount) {
            EXPECT_EQ(static_cast<std::uint32_t>(*ups), *link.carrierUpCount) << link.name;
        }
    }
}

} // namespace
} // namespace nettal::test
