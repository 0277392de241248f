#include "monitor/backends/netdev/link_control.h"

#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettal::netdev {

int SetLinkUp(const std::string& interfaceName, bool up)
{
    if (interfaceName.empty() || interfaceName.size() >= IFNAMSIZ)
        return ENODEV;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    ifreq request{};
    std::memcpy(request.ifr_name, interfaceName.c_str(), interfaceName.size() + 1);
    int result = 0;
    if (::ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
        result = errno;
    } else {
        const bool isUp = (request.ifr_flags & IFF_UP) != 0;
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

} // namespace nettal::netdev
