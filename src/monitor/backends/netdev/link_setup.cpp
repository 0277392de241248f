/*
 * Saves the addresses and routes of one link over rtnetlink and later sends them back to the
 * kernel. Saving asks for a dump of all addresses and then of all routes, and keeps the raw
 * messages that belong to the link. Restoring turns each kept message into a create request by
 * rewriting its header and waits for the acknowledgement before sending the next. Sequence numbers
 * tie answers to requests on the shared socket, so each request needs a number of its own.
 */
#include "monitor/backends/netdev/link_setup.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace nettal::netdev {

namespace {

// Owns the descriptor for the length of one save or restore. The constructor cannot report
// failure, so callers check fd() and read errno straight after.
class Socket {
public:
    Socket() : fd_(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

template <typename T>
const T* Payload(const nlmsghdr* header)
{
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(header) + NLMSG_HDRLEN);
}

// Attributes begin after the fixed message body, rounded up to netlink's 4-byte alignment.
template <typename T>
const rtattr* FirstAttribute(const T* message)
{
    return reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(message) + NLMSG_ALIGN(sizeof(T)));
}

int Send(int fd, const void* data, std::size_t size)
{
    // The address stays zero apart from the family: port 0 is the kernel itself.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    const ssize_t n = ::sendto(fd, data, size, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
    return n == static_cast<ssize_t>(size) ? 0 : (n < 0 ? errno : EIO);
}

// Reads the answers to one request until its end (a dump's DONE, or an acknowledgement); each
// message goes to onMessage. Returns 0 or the errno the kernel answered with.
int ReadAnswers(int fd, std::uint32_t seq, const std::function<void(const nlmsghdr*)>& onMessage)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        int left = static_cast<int>(n);
        for (auto* h = reinterpret_cast<const nlmsghdr*>(buffer.data()); NLMSG_OK(h, left);
             h = reinterpret_cast<const nlmsghdr*>(reinterpret_cast<const char*>(h) + NLMSG_ALIGN(h->nlmsg_len))) {
            // Counted down before the checks below, so that their `continue` cannot skip it. The
            // step is the aligned length: a message of 45 bytes takes up 48.
            left -= static_cast<int>(NLMSG_ALIGN(h->nlmsg_len));
            // Answers to another request on this socket are skipped, so they cannot end this one
            // early.
            if (h->nlmsg_seq != seq)
                continue;
            if (h->nlmsg_type == NLMSG_DONE)
                return 0;
            if (h->nlmsg_type == NLMSG_ERROR) {
                const int error = Payload<nlmsgerr>(h)->error;
                // An acknowledgement is an error message with error 0; a real failure carries the
                // negative errno, so -17 is returned as 17 (EEXIST).
                return error < 0 ? -error : 0;
            }
            onMessage(h);
        }
    }
}

template <typename Request>
int Dump(int fd, std::uint16_t type, std::uint32_t seq, const std::function<void(const nlmsghdr*)>& onMessage)
{
    // The zeroed body leaves the address family unspecified, which asks for all families, IPv4 and
    // IPv6 alike. The kernel's answer covers all links, so the callers filter by interface.
    struct {
        nlmsghdr header;
        Request body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(Request));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = seq;
    if (const int err = Send(fd, &request, sizeof request); err != 0)
        return err;
    return ReadAnswers(fd, seq, onMessage);
}

// Copies header, route body and attributes one by one. The copied header still states the old
// length, so whoever sends the message must set nlmsg_len to the size of the vector.
std::vector<char> Copy(const nlmsghdr* h, bool dropCacheInfo)
{
    // The route's cache information is the kernel's statistics, not something to set.
    std::vector<char> out(reinterpret_cast<const char*>(h),
                          reinterpret_cast<const char*>(h) + NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(rtmsg)));
    const auto* route = Payload<rtmsg>(h);
    int left = static_cast<int>(RTM_PAYLOAD(h));
    for (const rtattr* a = FirstAttribute(route); RTA_OK(a, left); a = RTA_NEXT(a, left)) {
        if (dropCacheInfo && a->rta_type == RTA_CACHEINFO)
            continue;
        const char* begin = reinterpret_cast<const char*>(a);
        // Copied with its padding, so that the next attribute starts aligned: one of 9 bytes takes
        // up 12.
        out.insert(out.end(), begin, begin + RTA_ALIGN(a->rta_len));
    }
    return out;
}

bool RouteThrough(const nlmsghdr* h, int ifindex)
{
    const auto* route = Payload<rtmsg>(h);
    // Routes the kernel makes itself return with the addresses, those of the local table included,
    // and cloned ones are only cache entries. None of them are to be set by hand.
    if (route->rtm_protocol == RTPROT_KERNEL || route->rtm_table == RT_TABLE_LOCAL || (route->rtm_flags & RTM_F_CLONED))
        return false;
    int left = static_cast<int>(RTM_PAYLOAD(h));
    bool through = false;
    for (const rtattr* a = FirstAttribute(route); RTA_OK(a, left); a = RTA_NEXT(a, left)) {
        // The table field in the route body has only 8 bits, so the full table number travels in
        // this attribute and has to be checked as well.
        if (a->rta_type == RTA_TABLE && RTA_PAYLOAD(a) >= sizeof(std::uint32_t)) {
            std::uint32_t table = 0;
            std::memcpy(&table, RTA_DATA(a), sizeof table);
            if (table == RT_TABLE_LOCAL)
                return false;
        }
        if (a->rta_type == RTA_OIF && RTA_PAYLOAD(a) >= sizeof(int)) {
            int oif = 0;
            // Copied out with memcpy because the payload is raw bytes, not an int object. A route
            // with no output interface attribute leaves the answer false.
            std::memcpy(&oif, RTA_DATA(a), sizeof oif);
            through = oif == ifindex;
        }
    }
    return through;
}

} // namespace

// Clears setup first, so nothing from an earlier save remains. On an error setup may be partly
// filled and must not be used.
int SaveLinkSetup(int ifindex, LinkSetup& setup)
{
    setup = LinkSetup{};
    setup.ifindex = ifindex;
    Socket socket;
    if (socket.fd() < 0)
        return errno;
    // The two dumps share the socket one after the other; the first is read to its end before the
    // second is sent.
    int err = Dump<ifaddrmsg>(socket.fd(), RTM_GETADDR, 1, [&](const nlmsghdr* h) {
        if (h->nlmsg_type == RTM_NEWADDR && static_cast<int>(Payload<ifaddrmsg>(h)->ifa_index) == ifindex)
            setup.addresses.emplace_back(reinterpret_cast<const char*>(h),
                                         reinterpret_cast<const char*>(h) + h->nlmsg_len);
    });
    if (err != 0)
        return err;
    err = Dump<rtmsg>(socket.fd(), RTM_GETROUTE, 2, [&](const nlmsghdr* h) {
        // The cache information is dropped here, so the kept message is shorter than the one
        // received.
        if (h->nlmsg_type == RTM_NEWROUTE && RouteThrough(h, ifindex))
            setup.routes.push_back(Copy(h, true));
    });
    return err;
}

// Carries on after a failure so that as much as possible comes back, and returns the first error
// met.
int RestoreLinkSetup(const LinkSetup& setup)
{
    Socket socket;
    if (socket.fd() < 0)
        return errno;
    // Raised before each use, so the first message carries 101.
    std::uint32_t seq = 100;
    int first = 0;
    // Addresses go first: a route may name one as its source, or need the subnet it brings to
    // reach its gateway.
    for (const auto* group : {&setup.addresses, &setup.routes}) {
        // Taken by value on purpose: the header is rewritten for sending, while the kept setup
        // stays unchanged.
        for (std::vector<char> message : *group) {
            auto* h = reinterpret_cast<nlmsghdr*>(message.data());
            h->nlmsg_len = static_cast<std::uint32_t>(message.size());
            // Replaces the dump's flags. Create together with exclusive adds what is missing and
            // answers EEXIST for what is there, without altering it.
            h->nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK | NLM_F_CREATE | NLM_F_EXCL;
            h->nlmsg_seq = ++seq;
            h->nlmsg_pid = 0;
            int err = Send(socket.fd(), message.data(), message.size());
            if (err == 0)
                err = ReadAnswers(socket.fd(), seq, [](const nlmsghdr*) {});
            // EEXIST means that the address or route is already in place, which is the wanted
            // result.
            if (err != 0 && err != EEXIST && first == 0)
                first = err;
        }
    }
    return first;
}

} // namespace nettal::netdev
