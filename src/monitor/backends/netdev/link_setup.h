#pragma once

// What the kernel forgets when a link is set down: every route through it (static ones too)
// and, unless keep_addr_on_down is set, its IPv6 addresses. A hang-up keeps them before the
// link goes down, and the dial that brings it up again gives them back.

#include <string>
#include <vector>

namespace nettal::netdev {

struct LinkSetup {
    int ifindex = 0;
    // The kernel's own messages (RTM_NEWADDR, RTM_NEWROUTE) as a dump gave them.
    std::vector<std::vector<char>> addresses;
    std::vector<std::vector<char>> routes;
};

// Reads the addresses and routes of the interface (routes the kernel makes by itself, those of
// the local table and cached ones left out). Returns 0 or an errno.
int SaveLinkSetup(int ifindex, LinkSetup& setup);

// Adds them again, addresses first (what is there already is fine). Returns 0 or the errno of
// the first addition that failed otherwise.
int RestoreLinkSetup(const LinkSetup& setup);

} // namespace nettal::netdev
