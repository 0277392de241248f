/*
 * Switches an interface up or down through the socket ioctls, and wraps that switch so that
 * addresses and routes survive it. The wrapper saves the setup before the link goes down and gives
 * it back after the link is up again, keyed by interface name in a map that lives as long as the
 * returned function object.
 */
#include "monitor/backends/netdev/link_control.h"

#include "monitor/backends/netdev/link_setup.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettal::netdev {

int SetLinkUp(const std::string& interfaceName, bool up)
{
    // IFNAMSIZ includes the terminating zero. A longer name cannot exist in the kernel and would
    // overrun ifr_name in the copy below.
    if (interfaceName.empty() || interfaceName.size() >= IFNAMSIZ)
        return ENODEV;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    ifreq request{};
    std::memcpy(request.ifr_name, interfaceName.c_str(), interfaceName.size() + 1);
    int result = 0;
    // The current flags are read first because the set call replaces the whole flag word; only
    // IFF_UP may change.
    if (::ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
        // The error is stored at once, since close() below may overwrite errno.
        result = errno;
    } else {
        const bool isUp = (request.ifr_flags & IFF_UP) != 0;
        // An interface already in the wanted state is left alone, so that case succeeds without
        // the right to change it.
        if (isUp != up) {
            if (up)
                request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
            else
                request.ifr_flags = static_cast<short>(request.ifr_flags & ~IFF_UP);
            if (::ioctl(fd, SIOCSIFFLAGS, &request) != 0)
                result = errno;
        }
    }
    ::close(fd);
    return result;
}

std::function<int(const std::string& interfaceName, bool up)> SetLinkUpKeepingSetup()
{
    // Shared ownership matters because std::function copies its target: all copies of the returned
    // object then use the same map, and one can restore what another saved.
    auto kept = std::make_shared<std::map<std::string, LinkSetup>>();
    return [kept](const std::string& interfaceName, bool up) {
        const int ifindex = static_cast<int>(::if_nametoindex(interfaceName.c_str()));
        if (ifindex == 0)
            return ENODEV;
        if (!up) {
            LinkSetup setup;
            // Saving has to come before the switch, as the kernel has dropped the routes
            // afterwards. If it fails, the link stays up.
            if (const int err = SaveLinkSetup(ifindex, setup); err != 0)
                return err;
            // The setup enters the map only once the link is really down, so a refused switch
            // leaves the map as it was.
            if (const int err = SetLinkUp(interfaceName, false); err != 0)
                return err;
            (*kept)[interfaceName] = std::move(setup);
            return 0;
        }
        // The link must be up before anything is restored, because the kernel refuses routes
        // through a link that is down.
        if (const int err = SetLinkUp(interfaceName, true); err != 0)
            return err;
        const auto setup = kept->find(interfaceName);
        if (setup == kept->end())
            return 0;
        // An interface made anew under the old name is another link: its setup is its own.
        const int err = setup->second.ifindex == ifindex ? RestoreLinkSetup(setup->second) : 0;
        // The entry is used once, whatever the restore answered; a later switch up does not replay
        // it.
        kept->erase(setup);
        return err;
    };
}

} // namespace nettal::netdev
