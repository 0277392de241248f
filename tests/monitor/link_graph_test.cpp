// Stacked links counted once, from the kernel's link graph as its announcements give it: link
// messages built attribute by attribute (IFLA_LINK, IFLA_MASTER, IFLA_LINK_NETNSID, the kind),
// parsed by the netlink reader, then decided. Covers the kinds a kernel may lack (ipvlan,
// vlan, bond); the kernel tests cover the ones it has.

#include "monitor/backends/netdev/link_graph.h"
#include "monitor/backends/netdev/netlink_links.h"

#include <gtest/gtest.h>

#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nettal::test {
namespace {

using netdev::KernelLink;
using netdev::LinkNode;

// One RTM_NEWLINK message as the kernel sends it.
class LinkMessage {
public:
    // The message header stays zero until bytes() knows the full length. The fixed part takes
    // NLMSG_LENGTH(16) = 32 bytes, a multiple of 4, so the attributes that add() appends start
    // aligned.
    LinkMessage(int index, const std::string& name)
    {
        bytes_.resize(NLMSG_LENGTH(sizeof(ifinfomsg)));
        ifinfomsg info{};
        info.ifi_index = index;
        info.ifi_flags = 0x1003;
        std::memcpy(bytes_.data() + NLMSG_HDRLEN, &info, sizeof info);
        text(IFLA_IFNAME, name);
    }
    LinkMessage& number(unsigned short type, std::uint32_t value)
    {
        add(type, &value, sizeof value);
        return *this;
    }
    LinkMessage& text(unsigned short type, const std::string& value)
    {
        add(type, value.c_str(), value.size() + 1);
        return *this;
    }
    // The kind is nested: an IFLA_INFO_KIND attribute forms the payload of IFLA_LINKINFO. For
    // "vlan" the inner one has length 4 + 5 = 9 and fills 12 bytes, so the outer one has length
    // 16.
    LinkMessage& kind(const std::string& value)
    {
        std::vector<char> inner(RTA_SPACE(value.size() + 1), 0);
        auto* a = reinterpret_cast<rtattr*>(inner.data());
        a->rta_type = IFLA_INFO_KIND;
        a->rta_len = static_cast<unsigned short>(RTA_LENGTH(value.size() + 1));
        std::memcpy(RTA_DATA(a), value.c_str(), value.size() + 1);
        add(IFLA_LINKINFO, inner.data(), inner.size());
        return *this;
    }
    // Works on a copy, so the builder stays unchanged; the header is filled in last because its
    // length covers all the attributes.
    std::vector<char> bytes() const
    {
        std::vector<char> b = bytes_;
        nlmsghdr header{};
        header.nlmsg_len = static_cast<std::uint32_t>(b.size());
        header.nlmsg_type = RTM_NEWLINK;
        std::memcpy(b.data(), &header, sizeof header);
        return b;
    }

private:
    // The length field leaves out the padding, while the buffer grows by the padded size, so that
    // the next attribute starts on a multiple of 4: 5 bytes of data give rta_len 9 and use 12
    // bytes.
    void add(unsigned short type, const void* data, std::size_t size)
    {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + RTA_SPACE(size), 0);
        // Taken after the resize, which may move the buffer.
        auto* a = reinterpret_cast<rtattr*>(bytes_.data() + at);
        a->rta_type = type;
        a->rta_len = static_cast<unsigned short>(RTA_LENGTH(size));
        std::memcpy(RTA_DATA(a), data, size);
    }
    std::vector<char> bytes_;
};

// The machine of the cases: eth0 (2) with an ipvlan (3), a vlan (4) and a macvtap (11) over
// it; a bond (5) of eth1 (6) and eth2 (7) with a vlan (12) over it; a bridge (13) with the
// port eth3 (14) and a vlan (15) over the bridge; a vxlan (16) bound to eth0; a WireGuard
// (17) bound to nothing; a veth pair (8, 9) whose IFLA_LINK names the peer; a macvlan (10)
// over a link of another namespace.
std::vector<KernelLink> Machine()
{
    // eth1 names itself in IFLA_LINK, which must read as no lower link. In mv0 the 2 is an index
    // in another namespace and must not be taken for eth0. The namespace id and the veth kind,
    // which change what IFLA_LINK means, come after it here, so the lower link can be settled only
    // once the whole message is read.
    const std::vector<LinkMessage> messages = {
        LinkMessage(2, "eth0"),
        LinkMessage(3, "ipvl0").number(IFLA_LINK, 2).kind("ipvlan"),
        LinkMessage(4, "eth0.7").number(IFLA_LINK, 2).kind("vlan"),
        LinkMessage(5, "bond0").kind("bond"),
        LinkMessage(6, "eth1").number(IFLA_LINK, 6).number(IFLA_MASTER, 5),
        LinkMessage(7, "eth2").number(IFLA_MASTER, 5),
        LinkMessage(8, "veth0").number(IFLA_LINK, 9).kind("veth"),
        LinkMessage(9, "veth1").number(IFLA_LINK, 8).kind("veth"),
        LinkMessage(10, "mv0").number(IFLA_LINK, 2).number(IFLA_LINK_NETNSID, 0).kind("macvlan"),
        LinkMessage(11, "mvt0").number(IFLA_LINK, 2).kind("macvtap"),
        LinkMessage(12, "bond0.9").number(IFLA_LINK, 5).kind("vlan"),
        LinkMessage(13, "br0").kind("bridge"),
        LinkMessage(14, "eth3").number(IFLA_MASTER, 13),
        LinkMessage(15, "br0.3").number(IFLA_LINK, 13).kind("vlan"),
        LinkMessage(16, "vx0").number(IFLA_LINK, 2).kind("vxlan"),
        LinkMessage(17, "wg0").kind("wireguard"),
    };
    std::vector<KernelLink> links;
    for (const LinkMessage& m : messages) {
        const std::vector<char> bytes = m.bytes();
        const std::optional<KernelLink> link = netdev::ParseKernelLink(bytes.data(), bytes.size());
        // EXPECT, because ASSERT needs a function returning void; a link that fails to parse is
        // reported and left out.
        EXPECT_TRUE(link.has_value());
        if (link)
            links.push_back(*link);
    }
    return links;
}

TEST(LinkGraph, TheAttributesGiveTheLowerLinkAndTheMaster)
{
    std::map<std::string, std::pair<int, int>> graph;
    for (const KernelLink& l : Machine())
        graph[l.name] = {l.lowerIndex, l.masterIndex};
    // Each pair is the lower index, then the master index, with 0 for none. Comparing whole maps
    // also fails on a link that is missing or extra.
    const std::map<std::string, std::pair<int, int>> expected = {
        {"eth0", {0, 0}},  {"ipvl0", {2, 0}},  {"eth0.7", {2, 0}},  {"bond0", {0, 0}},
        {"eth1", {0, 5}},  {"eth2", {0, 5}},   {"veth0", {0, 0}},   {"veth1", {0, 0}},
        {"mv0", {0, 0}},   {"mvt0", {2, 0}},   {"bond0.9", {5, 0}}, {"br0", {0, 0}},
        {"eth3", {0, 13}}, {"br0.3", {13, 0}}, {"vx0", {2, 0}},     {"wg0", {0, 0}},
    };
    EXPECT_EQ(graph, expected);
}

TEST(LinkGraph, AStackedLinkCountsOnceByTheLinkThatReachesOut)
{
    struct Case {
        const char* name;
        std::vector<std::string> mayCount;
        std::vector<std::string> counted;
    };
    // Over a lower link that may count, the upper one is dropped; under a master that may count,
    // the port or slave is dropped. In the row with bond0.9 and eth2 the bond itself may not
    // count, yet eth2 still gives way to the vlan on top of its master.
    const Case cases[] = {
        {"ipvlan over a routed eth0", {"eth0", "ipvl0"}, {"eth0"}},
        {"ipvlan routed alone", {"ipvl0"}, {"ipvl0"}},
        {"vlan and macvtap over eth0", {"eth0.7", "mvt0", "eth0"}, {"eth0"}},
        {"a bond and its slaves", {"bond0", "eth1", "eth2"}, {"bond0"}},
        {"a slave named alone", {"eth1"}, {"eth1"}},
        {"a vlan over a bond over slaves", {"bond0.9", "eth2"}, {"bond0.9"}},
        {"a bridge and its port", {"br0", "eth3"}, {"br0"}},
        {"a vlan over a bridge", {"br0.3", "br0", "eth3"}, {"br0"}},
        {"a vxlan bound to eth0", {"vx0", "eth0"}, {"eth0"}},
        {"WireGuard is bound to nothing here", {"wg0", "eth0"}, {"wg0", "eth0"}},
        {"a veth pair is not stacked", {"veth0", "veth1"}, {"veth0", "veth1"}},
        {"over a link of another namespace", {"mv0", "eth0"}, {"mv0", "eth0"}},
    };
    const std::vector<KernelLink> links = Machine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LinkNode> nodes;
        for (const KernelLink& l : links) {
            const bool may = std::find(c.mayCount.begin(), c.mayCount.end(), l.name) != c.mayCount.end();
            // Every link goes in, also those that may not count, since they can join two that may:
            // bond0 lies between bond0.9 and eth2.
            nodes.push_back({l.index, may, l.lowerIndex, l.masterIndex});
        }
        // The answers are matched to links by position, so nodes must keep the order of links.
        const std::vector<bool> counted = netdev::CountedOnce(nodes);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < links.size(); ++i)
            if (counted[i])
                names.push_back(links[i].name);
        std::vector<std::string> expected = c.counted;
        // Order carries no meaning here: one row lists wg0 before eth0, the machine has them the
        // other way round.
        std::sort(expected.begin(), expected.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
    }
}

TEST(LinkGraph, ALoopInTheGraphEnds)
{
    // 1 and 2 are each other's lower link, and 3 is its own lower link and master. A walk along
    // them that never stopped would hang here; which of them counts is left open.
    const std::vector<LinkNode> nodes = {{1, true, 2, 0}, {2, true, 1, 0}, {3, true, 3, 3}};
    EXPECT_EQ(netdev::CountedOnce(nodes).size(), 3u);
}

} // namespace
} // namespace nettal::test
