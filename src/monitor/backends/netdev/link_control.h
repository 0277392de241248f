#pragma once

#include <string>

namespace nettal::netdev {

// Sets the administrative state of an interface (IFF_UP) in the caller's network namespace.
// Returns 0 or the errno of the failing call (EPERM without CAP_NET_ADMIN, ENODEV for an
// interface that does not exist).
int SetLinkUp(const std::string& interfaceName, bool up);

} // namespace nettal::netdev
