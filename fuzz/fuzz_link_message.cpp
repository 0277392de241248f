// A kernel link message (RTM_NEWLINK, RTM_DELLINK) on any bytes: the parser never reads past
// it, and the links it gives, stacked by their lower links and masters, are decided without a
// loop however they point at each other.

#include "monitor/backends/netdev/link_graph.h"
#include "monitor/backends/netdev/netlink_links.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<nettal::netdev::LinkNode> nodes;
    // Several messages, each prefixed by its length byte.
    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = data[at++];
        const std::size_t take = length < size - at ? length : size - at;
        const std::vector<std::uint8_t> message(data + at, data + at + take); // exactly its bytes
        at += take;
        const auto link = nettal::netdev::ParseKernelLink(message.data(), message.size());
        if (!link)
            continue;
        if (link->lowerIndex == link->index || link->masterIndex == link->index)
            std::abort();
        nodes.push_back({link->index, (link->flags & 1u) != 0, link->lowerIndex, link->masterIndex});
    }
    if (nettal::netdev::CountedOnce(nodes).size() != nodes.size())
        std::abort();
    return 0;
}
