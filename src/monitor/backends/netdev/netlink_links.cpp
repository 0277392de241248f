/*
 * Queries rtnetlink for the interfaces of the network namespace and turns its messages into
 * KernelLink values and counters. Both dumps go through RunDump, which opens a socket for the one
 * call, sends the request and hands each matching answer to a callback that appends to the result.
 * ParseLinkMessage is the common step for dumped links and for a single message given to
 * ParseKernelLink, which first checks lengths and type. KernelLinkWatch stands apart: it keeps its
 * own subscribed socket and reports only that something may have changed, leaving it to the caller
 * to dump again.
 */
#include "monitor/backends/netdev/netlink_links.h"

#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace nettal::netdev {

namespace {

// Closes the socket on every way out.
class NetlinkSocket {
public:
    NetlinkSocket() : fd_(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {}
    ~NetlinkSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

template <typename T>
T AttributeValue(const rtattr* attribute)
{
    // Zeroed first, so a payload shorter than T leaves the rest at zero. Copying also matters for
    // 64-bit members, as attributes are aligned to 4 bytes only.
    T value{};
    std::memcpy(&value, RTA_DATA(attribute), std::min<std::size_t>(sizeof value, RTA_PAYLOAD(attribute)));
    return value;
}

// The kernel headers' IFLA_RTA and NLMSG_NEXT use C casts; these say the same in C++.
const rtattr* FirstLinkAttribute(const ifinfomsg* info)
{
    return reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(info) + NLMSG_ALIGN(sizeof(ifinfomsg)));
}

// The message's fixed body, or null when the message is too short to hold one: its length
// may be anything from the sizes of a header up to what was received.
template <typename T>
const T* MessageData(const nlmsghdr* header)
{
    if (header->nlmsg_len < NLMSG_LENGTH(sizeof(T)))
        return nullptr;
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(header) + NLMSG_HDRLEN);
}

const nlmsghdr* NextMessage(const nlmsghdr* header, int& left)
{
    const int step = static_cast<int>(NLMSG_ALIGN(header->nlmsg_len));
    left -= step;
    return reinterpret_cast<const nlmsghdr*>(reinterpret_cast<const char*>(header) + step);
}

// The payload length bounds the search for the terminating zero, so text that lacks one ends with
// the attribute.
std::string AttributeText(const rtattr* attribute)
{
    const char* text = static_cast<const char*>(RTA_DATA(attribute));
    return std::string(text, ::strnlen(text, RTA_PAYLOAD(attribute)));
}

// The payload of IFLA_LINKINFO is itself a run of attributes, walked with its own length so that
// the caller's walk is not disturbed.
void ReadLinkInfo(const rtattr* info, KernelLink& link)
{
    int left = static_cast<int>(RTA_PAYLOAD(info));
    for (const rtattr* a = static_cast<const rtattr*>(RTA_DATA(info)); RTA_OK(a, left); a = RTA_NEXT(a, left)) {
        if (a->rta_type == IFLA_INFO_KIND)
            link.kind = AttributeText(a);
    }
}

void ReadCounters(const rtattr* attribute, KernelLink& link)
{
    const auto stats = AttributeValue<rtnl_link_stats64>(attribute);
    link.hasCounters = true;
    link.counters =
        KernelLinkCounters{stats.rx_bytes,        stats.tx_bytes,       stats.rx_packets,       stats.tx_packets,
                           stats.rx_errors,       stats.tx_errors,      stats.rx_crc_errors,    stats.tx_aborted_errors,
                           stats.rx_frame_errors, stats.rx_fifo_errors, stats.rx_length_errors, stats.rx_over_errors};
}

} // namespace

// Reads as far as nlmsg_len says, so the caller must have made sure that many bytes are there:
// NLMSG_OK does it in RunDump, the size checks in ParseKernelLink.
std::optional<KernelLink> ParseLinkMessage(const nlmsghdr* header)
{
    const auto* info = MessageData<ifinfomsg>(header);
    if (!info)
        return std::nullopt;
    KernelLink link;
    link.index = info->ifi_index;
    link.flags = info->ifi_flags;
    link.type = info->ifi_type;
    int left = static_cast<int>(IFLA_PAYLOAD(header));
    // The link index, the namespace mark and the kind are gathered in whatever order they come, so
    // lowerIndex is decided only after the last attribute.
    int linked = 0;
    bool otherNamespace = false;
    for (const rtattr* a = FirstLinkAttribute(info); RTA_OK(a, left); a = RTA_NEXT(a, left)) {
        switch (a->rta_type) {
        case IFLA_LINK: linked = AttributeValue<std::int32_t>(a); break;
        // Its presence is enough: IFLA_LINK then counts in another namespace, where the same
        // number may be a different link.
        case IFLA_LINK_NETNSID: otherNamespace = true; break;
        case IFLA_MASTER: link.masterIndex = static_cast<int>(AttributeValue<std::uint32_t>(a)); break;
        case IFLA_IFNAME: link.name = AttributeText(a); break;
        case IFLA_OPERSTATE: link.operState = AttributeValue<std::uint8_t>(a); break;
        case IFLA_CARRIER: link.carrier = AttributeValue<std::uint8_t>(a); break;
        case IFLA_CARRIER_UP_COUNT: link.carrierUpCount = AttributeValue<std::uint32_t>(a); break;
        case IFLA_LINKINFO: ReadLinkInfo(a, link); break;
        case IFLA_STATS64: ReadCounters(a, link); break;
        default: break;
        }
    }
    // The kinds made in pairs name their peer there, not a link they send through.
    const bool peerPair = link.kind == "veth" || link.kind == "vxcan" || link.kind == "netkit";
    // A vlan with index 7 on link 2 gets lowerIndex 2. It stays 0 for a veth whose peer is 6, for
    // a link naming itself, and for a parent in another namespace.
    if (linked > 0 && linked != link.index && !otherNamespace && !peerPair)
        link.lowerIndex = linked;
    if (link.masterIndex == link.index)
        link.masterIndex = 0;
    return link;
}

namespace {

template <typename Body>
bool SendDumpRequest(int fd, std::uint16_t type, std::uint32_t sequence, const Body& body)
{
    struct {
        nlmsghdr header;
        Body body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(Body));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = sequence;
    request.body = body;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    return ::sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel),
                    sizeof kernel)
        == static_cast<ssize_t>(request.header.nlmsg_len);
}

// Sends a dump request and hands each answer of the given type to take, until the dump ends.
template <typename Body>
bool RunDump(std::uint16_t request, const Body& body, std::uint16_t answer,
             const std::function<void(const nlmsghdr*)>& take, std::string& error)
{
    // One fixed sequence number is enough below, since the socket is new for this call and no
    // answers to an earlier request can wait on it.
    error.clear();
    NetlinkSocket socket;
    constexpr std::uint32_t sequence = 1;
    if (socket.fd() < 0 || !SendDumpRequest(socket.fd(), request, sequence, body)) {
        // Read before the socket's destructor runs, as close could change errno.
        error = std::strerror(errno);
        return false;
    }
    // 32 KiB holds dozens of links per datagram; the dump spans as many datagrams as it needs.
    // On the heap of a thread that dumps: a thread-local array would be static TLS, which every
    // thread of the process (Qt's too) gets and clears at its start.
    static thread_local std::vector<char> buffer(32768);
    for (;;) {
        const ssize_t received = ::recv(socket.fd(), buffer.data(), buffer.size(), 0);
        if (received < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            return false;
        }
        if (received == 0) {
            error = "the kernel closed the netlink socket";
            return false;
        }
        int left = static_cast<int>(received);
        for (const auto* header = reinterpret_cast<const nlmsghdr*>(buffer.data()); NLMSG_OK(header, left);
             header = NextMessage(header, left)) {
            if (header->nlmsg_seq != sequence)
                continue;
            // The only way to succeed: a dump that breaks off earlier returns false even though
            // take may already have received part of it.
            if (header->nlmsg_type == NLMSG_DONE)
                return true;
            if (header->nlmsg_type == NLMSG_ERROR) {
                const auto* failure = MessageData<nlmsgerr>(header);
                error = std::strerror(failure ? -failure->error : EBADMSG);
                return false;
            }
            // The buffer is shared by the dumps of a thread, so take must not start another one,
            // and it must copy what it needs because the next recv overwrites the message.
            if (header->nlmsg_type == answer)
                take(header);
        }
    }
}

} // namespace

bool IsEncapsulationKind(std::string_view kind)
{
    // The kernel's rtnl_link_ops kinds of the tunnelling and VPN drivers ("tun" covers tap).
    static constexpr std::string_view kinds[] = {
        "amt",  "bareudp", "erspan", "geneve", "gre", "gretap", "gtp", "ip6erspan", "ip6gre", "ip6gretap", "ip6tnl",
        "ipip", "l2tp",    "macsec", "ovpn",   "sit", "tun",    "vti", "vti6",      "vxlan",  "wireguard", "xfrm"};
    // Whole names are compared, so gretap needs its own entry beside gre.
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

std::optional<KernelLink> ParseKernelLink(const void* message, std::size_t size)
{
    // The header must be complete before it is copied, and with the interface body that is 16 + 16
    // = 32 bytes. The upper limit of 1 MiB bounds the copy made below.
    if (size < NLMSG_LENGTH(sizeof(ifinfomsg)) || size > 1u << 20)
        return std::nullopt;
    nlmsghdr header{};
    std::memcpy(&header, message, sizeof header);
    // The message's own length may be smaller than size, and the surplus is ignored; a larger one
    // would make the copy read past the input.
    if (header.nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg)) || header.nlmsg_len > size
        || (header.nlmsg_type != RTM_NEWLINK && header.nlmsg_type != RTM_DELLINK))
        return std::nullopt;
    // The attributes are read in place, aligned as the kernel's buffer would be.
    std::vector<nlmsghdr> aligned((header.nlmsg_len + sizeof(nlmsghdr) - 1) / sizeof(nlmsghdr));
    // Elements of nlmsghdr give the alignment, and their number is rounded up: 100 bytes need (100
    // + 15) / 16 = 7 elements, 112 bytes.
    std::memcpy(aligned.data(), message, header.nlmsg_len);
    std::optional<KernelLink> link = ParseLinkMessage(aligned.data());
    if (!link || link->index <= 0)
        return std::nullopt; // no link has it
    return link;
}

std::optional<std::vector<KernelLink>> DumpKernelLinks(std::string& error)
{
    std::vector<KernelLink> links;
    ifinfomsg all{};
    all.ifi_family = AF_UNSPEC;
    if (!RunDump(
            RTM_GETLINK, all, RTM_NEWLINK,
            [&](const nlmsghdr* header) {
                if (std::optional<KernelLink> link = ParseLinkMessage(header))
                    links.push_back(std::move(*link));
            },
            error))
        return std::nullopt;
    return links;
}

// After a failure counters may hold the links received until then, so its content is complete only
// when the result is true.
bool DumpKernelLinkCounters(std::vector<std::pair<int, KernelLinkCounters>>& counters, std::string& error)
{
    counters.clear();
    if_stats_msg wanted{};
    wanted.family = AF_UNSPEC;
    wanted.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
    return RunDump(
        RTM_GETSTATS, wanted, RTM_NEWSTATS,
        [&](const nlmsghdr* header) {
            const auto* message = MessageData<if_stats_msg>(header);
            if (!message)
                return;
            const auto* attribute = reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(message)
                                                                    + NLMSG_ALIGN(sizeof(if_stats_msg)));
            int left = static_cast<int>(header->nlmsg_len) - static_cast<int>(NLMSG_LENGTH(sizeof(if_stats_msg)));
            for (; RTA_OK(attribute, left); attribute = RTA_NEXT(attribute, left)) {
                if (attribute->rta_type != IFLA_STATS_LINK_64)
                    continue;
                KernelLink link;
                ReadCounters(attribute, link);
                counters.emplace_back(static_cast<int>(message->ifindex), link.counters);
            }
        },
        error);
}

KernelLinkWatch::KernelLinkWatch()
{
    // Non-blocking, because changed empties the queue until recv finds nothing; a blocking socket
    // would stop there and wait for the next change.
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd_ < 0)
        return;
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

KernelLinkWatch::~KernelLinkWatch()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The queue is emptied until recv finds nothing, so three waiting notifications give one true, and
// the next call gives false unless more have come. Their contents are not read, so a datagram cut
// off by the buffer still counts.
bool KernelLinkWatch::changed()
{
    if (fd_ < 0)
        return true;
    bool any = false;
    alignas(nlmsghdr) std::array<char, 8192> buffer;
    for (;;) {
        const ssize_t received = ::recv(fd_, buffer.data(), buffer.size(), 0);
        if (received > 0) {
            any = true;
            continue;
        }
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return any;
        // Whatever is still queued stays for the next call, which then returns true once more.
        return true; // ENOBUFS (notifications lost) or anything else: look again
    }
}

} // namespace nettal::netdev
