// The netlink messages as received: a message's length is whatever the sender wrote, so one
// too short for its fixed body names no link and carries no counters, and the bytes after it
// (the next message) are not read as its own.

#include "monitor/backends/netdev/netlink_counters.h"
#include "monitor/backends/netdev/netlink_links.h"

#include <gtest/gtest.h>

#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstring>
#include <vector>

namespace nettal::test {
namespace {

using netdev::KernelChanges;

// A datagram built message by message, each aligned as the kernel aligns them.
class Datagram {
public:
    Datagram& message(std::uint16_t type, const std::vector<char>& body)
    {
        nlmsghdr header{};
        header.nlmsg_len = static_cast<std::uint32_t>(NLMSG_LENGTH(body.size()));
        header.nlmsg_type = type;
        put(&header, sizeof header);
        put(body.data(), body.size());
        bytes_.resize(NLMSG_ALIGN(bytes_.size()));
        return *this;
    }
    const nlmsghdr* first() const { return reinterpret_cast<const nlmsghdr*>(bytes_.data()); }
    const char* data() const { return reinterpret_cast<const char*>(bytes_.data()); }
    int size() const { return static_cast<int>(bytes_.size()); }

private:
    void put(const void* p, std::size_t n)
    {
        const auto* c = static_cast<const std::uint8_t*>(p);
        bytes_.insert(bytes_.end(), c, c + n);
    }
    std::vector<std::uint8_t> bytes_;
};

template <typename T>
std::vector<char> Bytes(const T& value)
{
    std::vector<char> out(sizeof value);
    std::memcpy(out.data(), &value, sizeof value);
    return out;
}

// A link message of index 7 named "eth7" with 64-bit counters.
std::vector<char> LinkBody()
{
    ifinfomsg info{};
    info.ifi_index = 7;
    std::vector<char> body = Bytes(info);
    const auto attribute = [&](std::uint16_t type, const std::vector<char>& payload) {
        rtattr a{};
        a.rta_len = static_cast<std::uint16_t>(RTA_LENGTH(payload.size()));
        a.rta_type = type;
        const std::vector<char> head = Bytes(a);
        body.insert(body.end(), head.begin(), head.end());
        body.insert(body.end(), payload.begin(), payload.end());
        body.resize(RTA_ALIGN(body.size()));
    };
    attribute(IFLA_IFNAME, {'e', 't', 'h', '7', '\0'});
    rtnl_link_stats64 stats{};
    stats.rx_bytes = 1000;
    stats.tx_bytes = 2000;
    attribute(IFLA_STATS64, Bytes(stats));
    return body;
}

TEST(NetlinkMessages, AMessageTooShortForItsBodyNamesNoLinkAndHoldsNoCounters)
{
    // Each short message is followed by a whole one, whose bytes a reader that trusts no
    // length would take for the short one's.
    const std::vector<char> link = LinkBody();
    const Datagram shortLink = Datagram().message(RTM_NEWLINK, std::vector<char>(4)).message(RTM_NEWLINK, link);
    EXPECT_FALSE(netdev::ParseLinkMessage(shortLink.first()));
    KernelChanges changes;
    EXPECT_TRUE(netdev::ReadAnnouncements(shortLink.data(), shortLink.size(), changes));
    ASSERT_EQ(changes.linkCounters.size(), 1u) << "only the whole message's counters";
    EXPECT_EQ(changes.linkCounters[0].first, 7);
    EXPECT_EQ(changes.linkCounters[0].second.rxBytes, 1000u);

    const Datagram shortStats = Datagram().message(RTM_NEWSTATS, std::vector<char>(4)).message(RTM_NEWLINK, link);
    EXPECT_FALSE(netdev::Link64Counters(shortStats.first()));

    const Datagram whole = Datagram().message(RTM_NEWLINK, link);
    const std::optional<netdev::KernelLink> read = netdev::ParseLinkMessage(whole.first());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->index, 7);
    EXPECT_EQ(read->name, "eth7");
    EXPECT_TRUE(read->hasCounters);
    EXPECT_EQ(read->counters.txBytes, 2000u);
}

} // namespace
} // namespace nettal::test
