/*
 * Finds a name's IPv4 addresses with glibc's asynchronous getaddrinfo_a, so that a slow resolver
 * cannot hold the caller much beyond the limit. hostAddresses starts a PendingLookup and waits for
 * it in the calling thread. It then collects the distinct addresses or gives up, and a request
 * that cannot be cancelled moves to the abandoned list, which later lookups sweep. An answer of
 * loopback addresses alone gives way to those of the interfaces, if there are any.
 */
#include "platform/system_host_resolver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <unistd.h>

namespace nettal {

namespace {

// One asynchronous lookup. Its request must stay alive until the resolver's thread is done
// with it, also after the caller has given up waiting.
struct PendingLookup {
    std::string name;
    addrinfo hints{};
    gaicb request{};

    explicit PendingLookup(std::string n) : name(std::move(n))
    {
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM; // one entry per address, not one per socket type
        // The request points into this object's own members, so the object must not be moved or
        // copied; it is passed around by unique_ptr instead.
        request.ar_name = name.c_str();
        request.ar_request = &hints;
    }
    ~PendingLookup()
    {
        if (request.ar_result)
            ::freeaddrinfo(request.ar_result);
    }
};

// Lookups given up while still running; freed once the resolver has finished them. Never
// destroyed, so a thread still busy at exit never writes into freed memory.
std::mutex abandonedMutex;
std::vector<std::unique_ptr<PendingLookup>>& Abandoned()
{
    static auto* list = new std::vector<std::unique_ptr<PendingLookup>>;
    return *list;
}

void Abandon(std::unique_ptr<PendingLookup> lookup)
{
    const std::lock_guard<std::mutex> lock(abandonedMutex);
    std::vector<std::unique_ptr<PendingLookup>>& list = Abandoned();
    // Any status but EAI_INPROGRESS means the resolver is done with the request, so it can be
    // freed. A null lookup makes the call a mere sweep.
    std::erase_if(list,
                  [](const std::unique_ptr<PendingLookup>& l) { return ::gai_error(&l->request) != EAI_INPROGRESS; });
    if (lookup)
        list.push_back(std::move(lookup));
}

bool IsLoopback(const Ipv4Address& a) { return a[0] == 127; }

Ipv4Address FromInAddr(const in_addr& in)
{
    Ipv4Address a{};
    std::memcpy(a.data(), &in.s_addr, 4); // network order: the first byte is the first number
    return a;
}

} // namespace

std::vector<Ipv4Address> InterfaceAddresses()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    struct Found {
        unsigned index;
        Ipv4Address address;
    };
    std::vector<Found> found;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come first.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)
            || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        sockaddr_in in{};
        std::memcpy(&in, i->ifa_addr, sizeof in);
        const Ipv4Address a = FromInAddr(in.sin_addr);
        if (!IsLoopback(a))
            found.push_back({::if_nametoindex(i->ifa_name), a});
    }
    ::freeifaddrs(list);
    // Orders by interface index and keeps the system's order within one interface: indexes 3, 2, 3
    // with addresses A, B, C give B, A, C.
    std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.index < y.index; });
    std::vector<Ipv4Address> addresses;
    for (const Found& f : found)
        if (std::find(addresses.begin(), addresses.end(), f.address) == addresses.end())
            addresses.push_back(f.address);
    return addresses;
}

std::vector<Ipv4Address> PreferInterfaceAddresses(const std::vector<Ipv4Address>& resolved,
                                                  const std::vector<Ipv4Address>& interfaces)
{
    // all_of is true for an empty list, so emptiness is tested separately. One address outside 127
    // is enough to keep the resolver's answer as it is.
    const bool onlyLoopback = !resolved.empty() && std::all_of(resolved.begin(), resolved.end(), IsLoopback);
    return onlyLoopback && !interfaces.empty() ? interfaces : resolved;
}

SystemHostResolver::SystemHostResolver(std::chrono::milliseconds limit) : limit_(limit) {}

int SystemHostResolver::startup(std::uint16_t requestedVersion, SocketsLibraryData& data)
{
    // Any version asked for up to 2.2 is granted as asked.
    data.wVersion = std::min<std::uint16_t>(requestedVersion, 0x0202);
    rlimit files{};
    const rlim_t open = ::getrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_cur : 1024;
    // The field has 16 bits: without the cap, a limit of 1048576 would wrap to 0 instead of giving
    // 65535.
    data.iMaxSockets = static_cast<std::uint16_t>(std::min<rlim_t>(open, 0xFFFF));
    return 0;
}

int SystemHostResolver::cleanup() { return 0; }

int SystemHostResolver::hostName(std::string& name)
{
    // gethostname may leave a cut-off name unterminated; the zeroed last byte, kept out of its
    // reach, ends the string.
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0) {
        // A later success does not reset this, so lastError() means something only right after -1.
        lastError_ = errno;
        return -1;
    }
    name = buffer;
    return 0;
}

int SystemHostResolver::lastError() { return lastError_; }

std::optional<std::vector<Ipv4Address>> SystemHostResolver::hostAddresses(const std::string& name)
{
    Abandon(nullptr);
    // Stands for every early return below; only a timeout or a usable answer overwrites it.
    lastLookup_ = Lookup::NotFound;
    auto lookup = std::make_unique<PendingLookup>(name);
    gaicb* requests[] = {&lookup->request};
    if (::getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr) != 0)
        return std::nullopt;

    // Wait in this thread (no nested event loop) until the answer or the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit_;
    const gaicb* waitFor[] = {&lookup->request};
    // gai_suspend may return early, for instance on a signal, so each round checks the status
    // again and waits only for the time left.
    while (::gai_error(&lookup->request) == EAI_INPROGRESS) {
        const auto left =
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        timespec wait{};
        // 2500 ms left become 2 s and 500000000 ns.
        wait.tv_sec = static_cast<time_t>(left.count() / 1000000000);
        wait.tv_nsec = static_cast<long>(left.count() % 1000000000);
        ::gai_suspend(waitFor, 1, &wait);
    }

    // Asked once more after the loop, so an answer that arrives just at the limit still counts.
    const int status = ::gai_error(&lookup->request);
    if (status == EAI_INPROGRESS) {
        lastLookup_ = Lookup::TimedOut;
        // EAI_NOTCANCELED means the resolver may still be writing to the request, so it must
        // outlive this call. In the other cases the unique_ptr frees it on return.
        if (::gai_cancel(&lookup->request) == EAI_NOTCANCELED)
            Abandon(std::move(lookup));
        return std::nullopt;
    }
    if (status != 0)
        return std::nullopt;

    std::vector<Ipv4Address> resolved;
    for (const addrinfo* ai = lookup->request.ar_result; ai; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET || !ai->ai_addr)
            continue;
        sockaddr_in in{};
        std::memcpy(&in, ai->ai_addr, sizeof in);
        const Ipv4Address a = FromInAddr(in.sin_addr);
        if (std::find(resolved.begin(), resolved.end(), a) == resolved.end())
            resolved.push_back(a);
    }
    if (resolved.empty())
        return std::nullopt;
    lastLookup_ = Lookup::Resolved;
    return PreferInterfaceAddresses(resolved, InterfaceAddresses());
}

} // namespace nettal
