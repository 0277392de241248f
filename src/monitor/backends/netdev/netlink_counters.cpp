/*
 * Asks the kernel for link counters over a netlink socket that is also subscribed to link, address
 * and route changes. A read sends its requests, then takes datagrams until each request has its
 * answer; announcements met on the way go into the caller's KernelChanges and do not count as
 * answers. Sequence numbers tie answers to requests. The receive buffer, the sequence counter and
 * the socket are shared by read and takeChanges without a lock, so calls on one reader must not
 * overlap.
 */
#include "monitor/backends/netdev/netlink_counters.h"

#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nettal::netdev {

namespace {

// The kernel headers' NLMSG_DATA, NLMSG_NEXT and RTA_* helpers use C casts; these say the same in C++.
// The message's fixed body, or null when the message is too short to hold one.
template <typename T>
const T* Payload(const nlmsghdr* header)
{
    if (header->nlmsg_len < NLMSG_LENGTH(sizeof(T)))
        return nullptr;
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(header) + NLMSG_HDRLEN);
}

// The caller must have checked header with NLMSG_OK, since a length of 0 would never move forward.
// Lengths are rounded up to 4, so 29 bytes step 32; left may then fall below zero, which NLMSG_OK
// takes as the end.
const nlmsghdr* Next(const nlmsghdr* header, int& left)
{
    const int step = static_cast<int>(NLMSG_ALIGN(header->nlmsg_len));
    left -= step;
    return reinterpret_cast<const nlmsghdr*>(reinterpret_cast<const char*>(header) + step);
}

template <typename Body>
const rtattr* FirstAttribute(const Body* body)
{
    return reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(body) + NLMSG_ALIGN(sizeof(Body)));
}

template <typename Body>
int AttributesLength(const nlmsghdr* header)
{
    return static_cast<int>(header->nlmsg_len) - static_cast<int>(NLMSG_LENGTH(sizeof(Body)));
}

KernelLinkCounters CountersOf(const rtattr* attribute)
{
    rtnl_link_stats64 s{};
    // Copied instead of read in place because attributes are aligned to 4 bytes only and the
    // counters are 64 bits wide. The smaller size wins: a kernel with a shorter structure leaves
    // the remaining fields at zero, and one with a longer structure has its extra fields cut off.
    std::memcpy(&s, RTA_DATA(attribute), std::min<std::size_t>(sizeof s, RTA_PAYLOAD(attribute)));
    // Filled by position, so this order has to follow the declaration of KernelLinkCounters; the
    // fields share one type and a swap would still compile.
    return KernelLinkCounters{s.rx_bytes,        s.tx_bytes,       s.rx_packets,       s.tx_packets,
                              s.rx_errors,       s.tx_errors,      s.rx_crc_errors,    s.tx_aborted_errors,
                              s.rx_frame_errors, s.rx_fifo_errors, s.rx_length_errors, s.rx_over_errors};
}

// Header and body leave no gap: 16 + 12 = 28 bytes, already a multiple of 4. That lets an array of
// these be sent as a run of netlink messages.
struct StatsRequest {
    nlmsghdr header;
    if_stats_msg body;
};

StatsRequest MakeRequest(int ifindex, bool dump, std::uint32_t sequence)
{
    StatsRequest r{};
    r.header.nlmsg_len = NLMSG_LENGTH(sizeof(if_stats_msg));
    r.header.nlmsg_type = RTM_GETSTATS;
    r.header.nlmsg_flags = static_cast<std::uint16_t>(NLM_F_REQUEST | (dump ? NLM_F_DUMP : 0));
    r.header.nlmsg_seq = sequence;
    r.body.family = AF_UNSPEC;
    r.body.ifindex = static_cast<std::uint32_t>(ifindex);
    r.body.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
    return r;
}

} // namespace

LinkCounters RawLinkCounters(const KernelLinkCounters& c)
{
    LinkCounters raw;
    raw.bytesRcvd = c.rxBytes;
    raw.bytesSent = c.txBytes;
    raw.framesRcvd = c.rxPackets;
    raw.framesSent = c.txPackets;
    raw.crcErrors = c.rxCrcErrors;
    raw.timeoutErrors = c.txAbortedErrors;
    raw.alignmentErrors = c.rxFrameErrors;
    raw.hardwareOverrunErrors = c.rxFifoErrors;
    raw.framingErrors = c.rxLengthErrors;
    raw.bufferOverrunErrors = c.rxOverErrors;
    return raw;
}

// The pointer leads into lastCounters, so it holds only until clear or until ReadAnnouncements
// adds another link.
const KernelChanges::LastAnnounced* KernelChanges::lastOf(int index) const
{
    const auto found = std::find_if(lastCounters.begin(), lastCounters.end(),
                                    [&](const LastAnnounced& entry) { return entry.index == index; });
    return found != lastCounters.end() ? &*found : nullptr;
}

void KernelChanges::clear()
{
    any = false;
    linkCounters.clear();
    lastCounters.clear();
}

std::optional<KernelLinkCounters> Link64Counters(const nlmsghdr* header)
{
    const auto* message = Payload<if_stats_msg>(header);
    if (!message)
        return std::nullopt;
    int left = AttributesLength<if_stats_msg>(header);
    for (const rtattr* a = FirstAttribute(message); RTA_OK(a, left); a = RTA_NEXT(a, left))
        if (a->rta_type == IFLA_STATS_LINK_64)
            return CountersOf(a);
    return std::nullopt;
}

bool ReadAnnouncements(const char* data, int size, KernelChanges& changes)
{
    bool announcement = false;
    int left = std::max(size, 0);
    for (const auto* h = reinterpret_cast<const nlmsghdr*>(data); NLMSG_OK(h, left); h = Next(h, left)) {
        // Only the subscribed groups send these; the answers are statistics, errors and ends.
        switch (h->nlmsg_type) {
        case RTM_NEWLINK:
        case RTM_DELLINK: break;
        case RTM_NEWADDR:
        case RTM_DELADDR:
        case RTM_NEWROUTE:
        case RTM_DELROUTE: announcement = true; continue;
        default: continue;
        }
        // Set before the body is looked at: a link message without counters, or too short for its
        // body, still tells the caller that something changed.
        announcement = true;
        const auto* info = Payload<ifinfomsg>(h);
        if (!info)
            continue;
        int attributes = AttributesLength<ifinfomsg>(h);
        for (const rtattr* a = FirstAttribute(info); RTA_OK(a, attributes); a = RTA_NEXT(a, attributes)) {
            if (a->rta_type != IFLA_STATS64)
                continue;
            const KernelLinkCounters counters = CountersOf(a);
            const bool known = std::any_of(changes.linkCounters.begin(), changes.linkCounters.end(),
                                           [&](const auto& entry) { return entry.first == info->ifi_index; });
            // linkCounters keeps the first announcement and lastCounters the newest. With link 4
            // announced at 100 and then at 150 received bytes, the first list holds 100 and the
            // second 150, until clear empties both.
            if (!known)
                changes.linkCounters.emplace_back(info->ifi_index, counters);
            auto last = std::find_if(changes.lastCounters.begin(), changes.lastCounters.end(),
                                     [&](const auto& entry) { return entry.index == info->ifi_index; });
            if (last == changes.lastCounters.end()) {
                // Inserting may move the vector's storage, so the iterator is taken anew from
                // emplace.
                last = changes.lastCounters.emplace(last);
                last->index = info->ifi_index;
            }
            last->counters = counters;
            // Written with each announcement that carries counters, so an index deleted and then
            // announced again no longer counts as deleted.
            last->deleted = h->nlmsg_type == RTM_DELLINK;
            break;
        }
    }
    changes.any = changes.any || announcement;
    return announcement;
}

KernelCounterReader::KernelCounterReader()
{
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd_ < 0)
        return;
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    // Links coming and going, their states, and the addresses and routes that make one connected.
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd_);
        // Back to -1 so that ready reports the failure and the destructor does not close the
        // descriptor a second time.
        fd_ = -1;
        return;
    }
    // The kernel answers at once; a wait this long means it never will.
    timeval patience{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
}

KernelCounterReader::~KernelCounterReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Each datagram goes through ReadAnnouncements, whatever the caller is waiting for. After a failed
// recv the size passed on is 0, which leaves changes as it was, and the callers then test errno.
ssize_t KernelCounterReader::receive(int flags, bool& announcement, KernelChanges& changes)
{
    const ssize_t received = ::recv(fd_, buffer_.data(), buffer_.size(), flags);
    announcement = ReadAnnouncements(buffer_.data(), static_cast<int>(std::max<ssize_t>(received, 0)), changes);
    return received;
}

void KernelCounterReader::takeChanges(KernelChanges& changes)
{
    if (fd_ < 0) {
        changes.any = true;
        return;
    }
    for (;;) {
        bool announcement = false;
        const ssize_t received = receive(MSG_DONTWAIT, announcement, changes);
        if (received > 0 || (received < 0 && errno == EINTR))
            continue; // answers left from an earlier read that gave up are dropped too
        if (received < 0 && errno == ENOBUFS) {
            changes.any = true; // announcements were lost: everything is to be read again
            continue;
        }
        return; // EAGAIN: nothing more has come
    }
}

bool KernelCounterReader::read(const std::vector<int>& indexes, std::vector<KernelLinkCounters>& counters,
                               std::vector<std::uint8_t>& found, KernelChanges& changes, std::string& error)
{
    error.clear();
    counters.assign(indexes.size(), KernelLinkCounters{});
    found.assign(indexes.size(), 0);
    if (fd_ < 0) {
        changes.any = true;
        error = "no netlink socket";
        return false;
    }
    if (indexes.empty()) {
        takeChanges(changes);
        return true;
    }
    // With 8 indexes there are 8 requests and 8 answers to wait for; with 9 there is one dump,
    // answered once its NLMSG_DONE arrives.
    const bool dump = indexes.size() > MostSingleRequests;
    std::array<StatsRequest, MostSingleRequests> requests;
    const std::size_t expected = dump ? 1 : indexes.size();
    // With sequence_ at 10 and three links, first is 11 and the requests carry 11, 12 and 13, so
    // the answer numbered 12 belongs to indexes[1]. The counter is not set back when a read fails,
    // which is how late answers are told apart.
    const std::uint32_t first = sequence_ + 1;
    for (std::size_t i = 0; i < expected; ++i)
        requests[i] = MakeRequest(dump ? 0 : indexes[i], dump, ++sequence_);
    // Several requests in one datagram: the kernel handles them in turn and answers each.
    const std::size_t bytes = expected * sizeof(StatsRequest);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    ssize_t sent = -1;
    do
        sent = ::sendto(fd_, requests.data(), bytes, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
    while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(bytes)) {
        error = std::strerror(errno);
        return false;
    }

    std::size_t answered = 0;
    std::size_t cursor = 0; // the dump comes in index order: look on from the last match
    while (answered < expected) {
        bool announcement = false;
        const ssize_t received = receive(0, announcement, changes);
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0 && errno == ENOBUFS) {
            changes.any = true;
            continue;
        }
        // A wait that runs into the socket's timeout ends here too, with EAGAIN as the error, for
        // instance when an answer was among the datagrams lost.
        if (received <= 0) {
            error = received < 0 ? std::strerror(errno) : "the kernel closed the netlink socket";
            return false;
        }
        if (announcement)
            continue;
        int left = static_cast<int>(received);
        for (const auto* h = reinterpret_cast<const nlmsghdr*>(buffer_.data()); NLMSG_OK(h, left); h = Next(h, left)) {
            // Answers to an earlier read that gave up half-way are left aside.
            if (h->nlmsg_seq < first || h->nlmsg_seq >= first + expected)
                continue;
            const std::size_t position = h->nlmsg_seq - first;
            if (h->nlmsg_type == NLMSG_DONE) {
                ++answered;
                continue;
            }
            if (h->nlmsg_type == NLMSG_ERROR) {
                const auto* answer = Payload<nlmsgerr>(h);
                // The kernel sends the error negated: -19 becomes 19, ENODEV. A body too short to
                // read counts as a bad message.
                const int code = answer ? -answer->error : EBADMSG;
                // A link gone since the last enumeration: not found; its going is announced.
                if (dump || (code != ENODEV && code != 0)) {
                    error = std::strerror(code);
                    return false;
                }
                // found stays 0 for this link, yet the request is answered; without counting it
                // the loop would wait for a reply that has already come.
                ++answered;
                continue;
            }
            if (h->nlmsg_type != RTM_NEWSTATS)
                continue;
            const std::optional<KernelLinkCounters> link64 = Link64Counters(h);
            if (!dump) {
                if (link64) {
                    counters[position] = *link64;
                    found[position] = 1;
                }
                ++answered;
                continue;
            }
            if (!link64)
                continue;
            // Link64Counters found the body, so the message holds one.
            const int index = static_cast<int>(Payload<if_stats_msg>(h)->ifindex);
            // The search starts behind the last match and wraps round. With indexes 2, 5, 9 and so
            // on, link 2 matches at 0 and sets cursor to 1, so link 5 is found at the first step.
            // The remainder brings a cursor equal to the size back to 0. A link not asked for
            // costs one full round and is ignored.
            for (std::size_t step = 0; step < indexes.size(); ++step) {
                const std::size_t at = (cursor + step) % indexes.size();
                if (indexes[at] == index) {
                    counters[at] = *link64;
                    found[at] = 1;
                    cursor = at + 1;
                    break;
                }
            }
        }
    }
    return true;
}

} // namespace nettal::netdev
