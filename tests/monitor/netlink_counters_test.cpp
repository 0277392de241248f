/*
 * Checks the kernel counter reader against links that really exist. The test forks, and the child
 * moves into a new network namespace, makes veth pairs with the ip program and sets reads against
 * full dumps taken around them. It then raises a link, adds an address and deletes a link, and
 * checks that the reader hears of it. The steps build on each other: what one announced has to be
 * taken before the next is judged.
 */
#include "monitor/backends/netdev/netlink_counters.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace nettal::test {
namespace {

using netdev::KernelChanges;
using netdev::KernelCounterReader;
using netdev::KernelLink;
using netdev::KernelLinkCounters;

constexpr int MissingIndex = 99999;

// Counted in the child's own memory; the parent's copy stays 0 after the fork, which is why the
// result goes back as an exit status.
int failures = 0;

void Check(bool ok, const std::string& what)
{
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        ++failures;
    }
}

bool Ip(const std::string& arguments) { return std::system(("ip " + arguments + " >/dev/null 2>&1").c_str()) == 0; }

std::vector<KernelLink> Links()
{
    std::string error;
    return netdev::DumpKernelLinks(error).value_or(std::vector<KernelLink>{});
}

void SendDatagrams(const char* address, int count)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    ::inet_pton(AF_INET, address, &to.sin_addr);
    const char payload[600] = {};
    for (int i = 0; i < count; ++i)
        ::sendto(fd, payload, sizeof payload, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
}

// Each counter read lies between the full dumps taken around it.
bool Between(const KernelLinkCounters& before, const KernelLinkCounters& read, const KernelLinkCounters& after)
{
    return before.rxBytes <= read.rxBytes && read.rxBytes <= after.rxBytes && before.txBytes <= read.txBytes
        && read.txBytes <= after.txBytes && before.rxPackets <= read.rxPackets && read.rxPackets <= after.rxPackets
        && before.txPackets <= read.txPackets && read.txPackets <= after.txPackets;
}

// Runs inside a network namespace of its own: a dozen veth links, asked one by one and by dump.
void ReadsAndAnnouncements()
{
    // Six pairs give 12 links, ntc0 to ntc5 and ntd0 to ntd5; with the namespace's own lo that
    // makes the 13 checked below.
    for (int i = 0; i < 6; ++i)
        Check(Ip("link add ntc" + std::to_string(i) + " type veth peer name ntd" + std::to_string(i)), "veth made");
    Check(Ip("link set lo up"), "lo up");
    const std::vector<KernelLink> links = Links();
    Check(links.size() == 13, "13 links, " + std::to_string(links.size()) + " dumped");
    std::vector<int> all;
    for (const KernelLink& link : links)
        all.push_back(link.index);

    KernelCounterReader reader;
    Check(reader.ready(), "the reader opens its socket");
    KernelChanges changes;
    std::vector<KernelLinkCounters> counters;
    std::vector<std::uint8_t> found;
    std::string error;
    // Left untaken, these would turn up in the first case's read and fail its check that nothing
    // was announced.
    reader.takeChanges(changes); // what making the links announced
    struct Case {
        const char* name;
        std::vector<int> indexes;
    };
    std::vector<int> allAndMissing = all;
    // Placed fourth among 14 rather than last: a reader that left the missing index out, instead
    // of marking it, would shift the answers after it.
    allAndMissing.insert(allAndMissing.begin() + 3, MissingIndex);
    const Case cases[] = {
        {"one link", {all.front()}},
        {"a few, one missing", {all[2], MissingIndex, all[0]}},
        {"every link (a dump)", all},
        {"every link and a missing one (a dump)", allAndMissing},
    };
    for (const Case& c : cases) {
        changes = KernelChanges{};
        const std::vector<KernelLink> before = Links();
        const bool ok = reader.read(c.indexes, counters, found, changes, error);
        const std::vector<KernelLink> after = Links();
        Check(ok, std::string(c.name) + ": read (" + error + ")");
        Check(counters.size() == c.indexes.size() && found.size() == c.indexes.size(),
              std::string(c.name) + ": one answer per index");
        for (std::size_t i = 0; ok && i < c.indexes.size(); ++i) {
            const std::string what = std::string(c.name) + ", index " + std::to_string(c.indexes[i]);
            // An unknown index is no error: the read as a whole still has to succeed, with just
            // this entry marked as not found.
            if (c.indexes[i] == MissingIndex) {
                Check(!found[i], what + ": not found");
                continue;
            }
            Check(found[i], what + ": found");
            // Pairs the two dumps by position, as no link is made or removed between them; the
            // index is looked up in the first one alone.
            for (std::size_t k = 0; k < before.size() && k < after.size(); ++k)
                if (before[k].index == c.indexes[i])
                    Check(Between(before[k].counters, counters[i], after[k].counters), what + ": the dump's figures");
        }
        Check(!changes.any, std::string(c.name) + ": nothing announced");
    }

    // A link raised: the next read hears it, with the link's counters at that moment; once.
    Check(Ip("link set ntc0 up"), "ntc0 up");
    changes = KernelChanges{};
    // Asks for the first dumped link alone; the news about ntc0 has to come in with the same call.
    Check(reader.read({all.front()}, counters, found, changes, error), "read after a change");
    Check(changes.any, "the change is heard");
    bool ntc0Announced = false;
    for (const KernelLink& link : Links())
        for (const auto& [index, announced] : changes.linkCounters)
            ntc0Announced = ntc0Announced || (link.name == "ntc0" && index == link.index);
    Check(ntc0Announced, "ntc0 announced with its counters");
    changes = KernelChanges{};
    Check(reader.read({all.front()}, counters, found, changes, error), "read once more");
    Check(!changes.any, "heard only once");
    // A route is announced too, and heard without any counters read.
    Check(Ip("addr add 10.214.0.1/24 dev lo"), "an address");
    changes = KernelChanges{};
    reader.takeChanges(changes);
    Check(changes.any, "an address and its routes are heard");

    // A link deleted right after traffic: its deletion carries the final counters.
    Check(Ip("link set ntc1 up") && Ip("link set ntd1 up") && Ip("addr add 10.214.1.1/30 dev ntc1")
              && Ip("neigh replace 10.214.1.2 lladdr 02:00:5e:10:00:04 dev ntc1"),
          "ntc1 ready for traffic");
    SendDatagrams("10.214.1.2", 50);
    int ntc1 = 0;
    KernelLinkCounters beforeDeletion;
    for (const KernelLink& link : Links())
        if (link.name == "ntc1") {
            ntc1 = link.index;
            beforeDeletion = link.counters;
        }
    Check(beforeDeletion.txBytes > 0, "ntc1 carried the datagrams");
    changes = KernelChanges{};
    // Takes what raising and addressing ntc1 announced, so that it is not mixed with the news of
    // the deletion.
    reader.takeChanges(changes);
    Check(Ip("link del ntc1"), "ntc1 deleted");
    changes = KernelChanges{};
    Check(reader.read({all.front()}, counters, found, changes, error), "read after the deletion");
    // Null if nothing was heard of that index, so both checks test the pointer first.
    const KernelChanges::LastAnnounced* last = changes.lastOf(ntc1);
    Check(last && last->deleted, "the deletion is heard");
    Check(last && last->counters.txBytes == beforeDeletion.txBytes
              && last->counters.txPackets == beforeDeletion.txPackets,
          "the deletion carries the final counters");
}

TEST(NetlinkCounters, AskedPerLinkOrByDumpWithTheChangesHeardOnTheWay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a network namespace of its own needs root";
    if (std::system("ip -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the ip program (iproute2) is not installed";
    // unshare moves the process that calls it, so a child does it: the test program stays in its
    // own namespace, and the links vanish with the child's.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 77 is set aside for a namespace that cannot be made, which the parent turns into a skip.
        // _exit ends the child without running exit handlers or flushing buffers copied from the
        // test program.
        if (::unshare(CLONE_NEWNET) != 0)
            ::_exit(77);
        ReadsAndAnnouncements();
        ::_exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal stops here, since WEXITSTATUS has a meaning only after a normal
    // exit.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "network namespaces cannot be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the failures above";
}

} // namespace
} // namespace nettal::test
