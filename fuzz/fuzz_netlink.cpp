// The netlink messages on any bytes, as one datagram: the link messages of a dump, the
// statistics answers and the announcements. Each message's length is what the kernel says it
// is, so no reader may look past what was received.

#include "monitor/backends/netdev/netlink_counters.h"
#include "monitor/backends/netdev/netlink_links.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A buffer of the datagram's size (aligned as new aligns): a read past its end is reported.
    std::vector<char> exact(size);
    if (size > 0)
        std::memcpy(exact.data(), data, size);
    const char* datagram = exact.data();
    int left = static_cast<int>(size);
    for (const auto* h = reinterpret_cast<const nlmsghdr*>(datagram); NLMSG_OK(h, left);) {
        if (h->nlmsg_type == RTM_NEWLINK)
            (void)nettal::netdev::ParseLinkMessage(h);
        else if (h->nlmsg_type == RTM_NEWSTATS)
            (void)nettal::netdev::Link64Counters(h);
        const int step = static_cast<int>(NLMSG_ALIGN(h->nlmsg_len));
        left -= step;
        h = reinterpret_cast<const nlmsghdr*>(reinterpret_cast<const char*>(h) + step);
    }
    nettal::netdev::KernelChanges changes;
    (void)nettal::netdev::ReadAnnouncements(datagram, static_cast<int>(size), changes);
    return 0;
}
