#pragma once

// What a poll asks the kernel between link changes: only the 64-bit counters of the links it
// counts (RTM_GETSTATS filtered to IFLA_STATS_LINK_64), on a socket kept open that also hears
// the kernel's link, address and route announcements, which say when the rest (states, routes,
// the link list) must be read again. The buffers are kept, so a poll allocates nothing.

#include "monitor/backends/backend.h"
#include "monitor/backends/netdev/netlink_links.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nettal::netdev {

// The links the kernel announced since the last question, and whether anything else about
// links, addresses or routes changed. Counters change without notice.
struct KernelChanges {
    bool any = false;
    // Each announced link's index with its counters as the announcement carried them (the
    // counters at the moment of the change), the first announcement of a link only.
    std::vector<std::pair<int, KernelLinkCounters>> linkCounters;
    // The counters of each link's last announcement: for a link deleted (RTM_DELLINK) or set
    // down they are its final ones, which no later read can give.
    struct LastAnnounced {
        int index = 0;
        KernelLinkCounters counters;
        bool deleted = false;
    };
    std::vector<LastAnnounced> lastCounters;

    // The last announcement of the link, null when it has none.
    const LastAnnounced* lastOf(int index) const;
    void clear();
};

// The counters of an RTM_NEWSTATS message's IFLA_STATS_LINK_64 block, nullopt without one.
std::optional<KernelLinkCounters> Link64Counters(const nlmsghdr* header);

// The link, address and route announcements among the messages of one datagram of `size`
// bytes, added to changes; true when there was one.
bool ReadAnnouncements(const char* data, int size, KernelChanges& changes);

// The kernel's counters as a back end's raw counters (speed, compression and duration 0).
LinkCounters RawLinkCounters(const KernelLinkCounters& counters);

// One socket both asks for counters and hears the announcements: the kernel queues an
// announcement before the answer to any request that follows it, so a poll learns of every
// change up to its own read at no cost of its own.
class KernelCounterReader {
public:
    KernelCounterReader();
    ~KernelCounterReader();
    KernelCounterReader(const KernelCounterReader&) = delete;
    KernelCounterReader& operator=(const KernelCounterReader&) = delete;

    // False when no socket could be opened or the announcements cannot be heard.
    bool ready() const { return fd_ >= 0; }

    // The counters of the links with these indexes, written to counters[i] for indexes[i];
    // found[i] is false for a link the kernel no longer knows. Few links are asked one request
    // each (all sent in one datagram), more with one filtered dump. The announcements that came
    // before the answers are added to changes. False with errno-style text in error when the
    // kernel could not be asked.
    bool read(const std::vector<int>& indexes, std::vector<KernelLinkCounters>& counters,
              std::vector<std::uint8_t>& found, KernelChanges& changes, std::string& error);

    // Only the announcements that have come so far, added to changes.
    void takeChanges(KernelChanges& changes);

    // Up to this many links are asked one by one; a dump is cheaper beyond.
    static constexpr std::size_t MostSingleRequests = 8;

private:
    // One datagram: its announcements go to changes; false when nothing more is waiting
    // (wait = false) or on an error.
    ssize_t receive(int flags, bool& announcement, KernelChanges& changes);

    int fd_ = -1;
    std::uint32_t sequence_ = 0;
    alignas(std::uint32_t) std::array<char, 32768> buffer_{};
};

} // namespace nettal::netdev
