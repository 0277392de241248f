#pragma once

// Small probes the back-end tests share: wait for a condition with a time limit, read a back
// end's connections or a connection's counters, expecting success, and traffic out of a link
// of the namespace a kernel test runs in.

#include "monitor/backends/backend.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace nettal::test {

// True once condition holds, false when it still does not after 20 s: a bound for what hangs,
// generous for a machine running the whole suite in parallel (a stand-in service in Python
// then takes seconds to stop and start).
template <class Condition>
bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline std::vector<BackendConnection> ConnectionsOf(RemoteAccessBackend& b)
{
    std::vector<BackendConnection> active;
    EXPECT_EQ(b.connections(active), 0);
    return active;
}

inline LinkCounters StatisticsOf(RemoteAccessBackend& b, std::uint32_t id)
{
    LinkCounters c;
    EXPECT_EQ(b.statistics(id, c), 0);
    return c;
}

// count UDP datagrams of size bytes to address, port 9 (discard).
inline void SendDatagrams(const char* address, int count, std::size_t size)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    ASSERT_EQ(::inet_pton(AF_INET, address, &to.sin_addr), 1);
    const std::string payload(size, 'n');
    for (int i = 0; i < count; ++i)
        ::sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
}

// The bytes the kernel sent on the link, from this namespace's sysfs.
inline std::uint64_t SentBytesOf(const std::string& link)
{
    std::uint64_t value = 0;
    std::ifstream("/sys/class/net/" + link + "/statistics/tx_bytes") >> value;
    return value;
}

} // namespace nettal::test
