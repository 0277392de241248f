#pragma once

// Counting a stacked link once. A link over another (vlan, macvlan, macvtap, ipvlan, ipvtap,
// a tunnel bound to its carrier) sends through its lower link, whose counters hold the same
// bytes again; a bridge or bond sends through its ports or slaves. So of the links that may
// count, one whose lower chain holds a counted link, or whose master counts, is carried
// inside that one and not counted itself. Decided by the kernel's link graph (IFLA_LINK,
// IFLA_MASTER), whatever the link is called or a service types it.

#include <string>
#include <vector>

namespace nettal::netdev {

struct LinkNode {
    int index = 0;
    bool mayCount = false; // up, and routed (or named in Interfaces=)
    int lower = 0; // the link it sends through, 0 when none (in this namespace)
    int master = 0; // its bridge or bond, 0 when none
};

// Whether each node counts, in the nodes' order.
std::vector<bool> CountedOnce(const std::vector<LinkNode>& nodes);

// A link's place in the graph as sysfs shows it: `master` names its bridge or bond; of its
// lower_* links, those whose master it is are its ports, the other is the link it sends through.
struct Stacking {
    int lower = 0;
    int master = 0;
    std::string lowerName;
};
Stacking SysfsStacking(const std::string& sysClassNet, const std::string& name);

} // namespace nettal::netdev
