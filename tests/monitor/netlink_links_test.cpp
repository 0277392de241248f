/*
 * Compares what the kernel's link dump reports with what sysfs shows for the same interfaces:
 * names, indexes, flags, types, counters and operational state. These comparisons run on the
 * machine's real interfaces, so moving counters are checked against a range and not a fixed
 * figure. The last test changes a link itself, and so does its work in a forked child with its own
 * network namespace, reporting back through the exit status.
 */
#include "monitor/backends/netdev/netlink_links.h"
#include "monitor/backends/netdev/sysfs_reader.h"

#include <gtest/gtest.h>

#include <linux/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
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

// A file that cannot be read gives -1, which becomes the largest 64-bit value. Used as the lower
// bound, it makes the comparison fail instead of passing unnoticed.
std::uint64_t SysfsCounter(const std::string& name, const char* counter)
{
    return static_cast<std::uint64_t>(
        ReadNumberFile(Attribute(name, std::string("statistics/") + counter)).value_or(-1));
}

// The dump lists exactly the interfaces of sysfs, with their index, flags and kind of device.
TEST(NetlinkLinks, ListsEveryInterfaceThatSysfsShows)
{
    std::string error;
    const auto links = DumpKernelLinks(error);
    ASSERT_TRUE(links.has_value()) << error;
    // Both maps go from name to index, so comparing them whole catches an interface missing on
    // either side as well as a differing index.
    std::map<std::string, int> sysfs;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net"))
        sysfs[entry.path().filename().string()] =
            static_cast<int>(ReadNumberFile(Attribute(entry.path().filename().string(), "ifindex")).value_or(-1));
    std::map<std::string, int> dumped;
    for (const KernelLink& link : *links) {
        dumped[link.name] = link.index;
        // The dump adds the operational bits (running, lower up, dormant) that sysfs keeps apart.
        const unsigned operational = IFF_RUNNING | IFF_LOWER_UP | IFF_DORMANT;
        // For example, a running lo with dump flags 0x10049 loses running (0x40) and lower up
        // (0x10000) and leaves 0x9, the value sysfs gives. The 0xffff mask keeps both sides to the
        // low 16 bits. Sysfs writes the flags in hexadecimal, hence base 16.
        EXPECT_EQ(static_cast<std::int64_t>(link.flags & ~operational & 0xffff),
                  ReadNumberFile(Attribute(link.name, "flags"), 16).value_or(-1) & 0xffff)
            << link.name;
        EXPECT_EQ(static_cast<std::int64_t>(link.type), ReadNumberFile(Attribute(link.name, "type")).value_or(-1))
            << link.name;
        EXPECT_TRUE(link.hasCounters) << link.name;
    }
    EXPECT_EQ(dumped, sysfs);
    ASSERT_TRUE(dumped.count("lo"));
    // Linux gives the loopback interface index 1 in every network namespace.
    EXPECT_EQ(dumped["lo"], 1);
}

// Each counter of the dump lies between two sysfs reads taken around it: the same figures.
TEST(NetlinkLinks, CountersAgreeWithSysfs)
{
    struct Counter {
        const char* file;
        // A pointer to member, so one loop can check every row of the table against its sysfs
        // file.
        std::uint64_t netdev::KernelLinkCounters::*field;
    };
    const Counter counters[] = {
        {"rx_bytes", &netdev::KernelLinkCounters::rxBytes},
        {"tx_bytes", &netdev::KernelLinkCounters::txBytes},
        {"rx_packets", &netdev::KernelLinkCounters::rxPackets},
        {"tx_packets", &netdev::KernelLinkCounters::txPackets},
        {"rx_errors", &netdev::KernelLinkCounters::rxErrors},
        {"tx_errors", &netdev::KernelLinkCounters::txErrors},
        {"rx_crc_errors", &netdev::KernelLinkCounters::rxCrcErrors},
        {"tx_aborted_errors", &netdev::KernelLinkCounters::txAbortedErrors},
        {"rx_frame_errors", &netdev::KernelLinkCounters::rxFrameErrors},
        {"rx_fifo_errors", &netdev::KernelLinkCounters::rxFifoErrors},
        {"rx_length_errors", &netdev::KernelLinkCounters::rxLengthErrors},
        {"rx_over_errors", &netdev::KernelLinkCounters::rxOverErrors},
    };
    std::string error;
    // This dump only supplies the names and indexes to walk through; the figures compared come
    // from new dumps taken inside the loop.
    const auto names = DumpKernelLinks(error);
    ASSERT_TRUE(names.has_value()) << error;
    for (const KernelLink& named : *names) {
        for (const Counter& counter : counters) {
            // The order matters: sysfs, both dumps, sysfs again. As the counters only grow, a dump
            // taken between reads of 1000 and 1400 may say 1250 but not 990 or 1500.
            const std::uint64_t before = SysfsCounter(named.name, counter.file);
            const auto links = DumpKernelLinks(error);
            std::vector<std::pair<int, netdev::KernelLinkCounters>> alone;
            const bool countersDumped = netdev::DumpKernelLinkCounters(alone, error);
            const std::uint64_t after = SysfsCounter(named.name, counter.file);
            ASSERT_TRUE(links.has_value()) << error;
            ASSERT_TRUE(countersDumped) << error;
            for (const KernelLink& link : *links) {
                if (link.name != named.name)
                    continue;
                EXPECT_GE(link.counters.*counter.field, before) << link.name << " " << counter.file;
                EXPECT_LE(link.counters.*counter.field, after) << link.name << " " << counter.file;
            }
            // The counters-only dump has no names, so its entry is found by index.
            const auto own =
                std::find_if(alone.begin(), alone.end(), [&](const auto& c) { return c.first == named.index; });
            ASSERT_NE(own, alone.end()) << named.name;
            EXPECT_GE(own->second.*counter.field, before) << named.name << " " << counter.file;
            EXPECT_LE(own->second.*counter.field, after) << named.name << " " << counter.file;
        }
    }
}

// The operational state and carrier the dump gives are the ones sysfs spells out.
TEST(NetlinkLinks, OperationalStateMatchesSysfs)
{
    // The position in the table is the kernel's number for the state: 0 is unknown, 2 is down, 6
    // is up.
    static const char* const OperStates[] = {"unknown", "notpresent", "down", "lowerlayerdown",
                                             "testing", "dormant",    "up"};
    std::string error;
    const auto links = DumpKernelLinks(error);
    ASSERT_TRUE(links.has_value()) << error;
    for (const KernelLink& link : *links) {
        // Has to stop the test here, since the next line uses the state as an index into the
        // table.
        ASSERT_LT(link.operState, std::size(OperStates)) << link.name;
        EXPECT_EQ(ReadTrimmedFile(Attribute(link.name, "operstate")).value_or("?"), OperStates[link.operState])
            << link.name;
        // Compared only when both sides have a value: sysfs refuses to read carrier while an
        // interface is down.
        if (const auto carrier = ReadNumberFile(Attribute(link.name, "carrier")); carrier && link.carrier) {
            EXPECT_EQ(*carrier, *link.carrier) << link.name;
        }
        if (const auto ups = ReadNumberFile(Attribute(link.name, "carrier_up_count")); ups && link.carrierUpCount) {
            EXPECT_EQ(static_cast<std::uint32_t>(*ups), *link.carrierUpCount) << link.name;
        }
    }
}

// In a network namespace of its own (a forked child, root only), a link that changes its flags
// is noticed once, and quiet links are not.
TEST(NetlinkLinks, TheWatchSeesALinkChangeOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a network namespace of its own needs root";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNET) != 0)
            ::_exit(77);
        // Made after unshare, because a socket belongs to the namespace it was opened in and would
        // otherwise hear the machine's own links.
        netdev::KernelLinkWatch watch;
        const bool quietAtFirst = !watch.changed();
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq request{};
        std::strcpy(request.ifr_name, "lo");
        // In a new namespace lo starts down, so raising it is a real change of flags.
        request.ifr_flags = IFF_UP;
        const bool raised = fd >= 0 && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
        bool seen = false;
        // The notice may arrive late, so this asks up to 200 times, 5 ms apart, about one second
        // in all.
        for (int i = 0; i < 200 && !seen; ++i) {
            seen = watch.changed();
            if (!seen)
                ::usleep(5000);
        }
        // The successful call above must have used up the notice; asking again has to find
        // nothing.
        const bool quietAfter = !watch.changed();
        ::_exit(quietAtFirst && raised && seen && quietAfter ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 77 means the child could not make a namespace, which skips the test; a failed check exits
    // with 1.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "network namespaces cannot be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace nettal::test
