#pragma once

#include <functional>
#include <string>

namespace nettal::netdev {

// Sets the administrative state of an interface (IFF_UP) in the caller's network namespace.
// Returns 0 or the errno of the failing call (EPERM without CAP_NET_ADMIN, ENODEV for an
// interface that does not exist).
int SetLinkUp(const std::string& interfaceName, bool up);

// SetLinkUp that keeps what the kernel drops when a link goes down (see link_setup.h): set
// down, the link's addresses and routes are kept by this function object; set up again, they
// are given back.
std::function<int(const std::string& interfaceName, bool up)> SetLinkUpKeepingSetup();

} // namespace nettal::netdev
