/*
 * Picks the links to count so that bytes passing through stacked links are added up once, and
 * reads a link's place in the stack from sysfs. CountedOnce first asks Graph about each node,
 * which follows masters and lower links recursively; a second pass then drops ports whose master
 * is used by a counted link. Index 0 means no link throughout.
 */
#include "monitor/backends/netdev/link_graph.h"

#include "monitor/backends/netdev/sysfs_reader.h"

#include <dirent.h>
#include <map>
#include <set>
#include <string_view>
#include <unistd.h>

namespace nettal::netdev {

namespace {

// Longer chains than this are a loop (the kernel nests links at most 8 deep).
constexpr int DeepestChain = 16;

// Keeps pointers to the caller's nodes, so their vector must outlive it unchanged.
class Graph {
public:
    explicit Graph(const std::vector<LinkNode>& nodes)
    {
        for (const LinkNode& n : nodes)
            byIndex_[n.index] = &n;
    }

    // With vlan 5 over link 2, both allowed to count, 5 asks for 2 first; 2 counts, so 5 is
    // carried and does not.
    bool counted(int index, int depth = 0)
    {
        const auto known = decided_.find(index);
        if (known != decided_.end())
            return known->second;
        const LinkNode* n = node(index);
        // An index outside the nodes does not count, and the depth limit ends the recursion where
        // links refer to each other in a circle.
        if (!n || depth > DeepestChain)
            return false;
        const bool result = n->mayCount && !carried(*n, depth);
        decided_[index] = result;
        return result;
    }

private:
    const LinkNode* node(int index) const
    {
        const auto found = byIndex_.find(index);
        return found != byIndex_.end() ? found->second : nullptr;
    }

    // Its bytes are in a counted link below it, or its master counts them.
    bool carried(const LinkNode& n, int depth)
    {
        if (n.master != 0 && n.master != n.index && counted(n.master, depth + 1))
            return true;
        int steps = 0;
        // The whole chain is walked, since a link that may not count can still stand on one that
        // does: for 7 over 5 over 2, with only 2 counted, 7 is carried.
        for (const LinkNode* below = node(n.lower); below && below != &n && steps < DeepestChain;
             below = node(below->lower), ++steps) {
            if (counted(below->index, depth + 1))
                return true;
            // The link below may be a port of a counted bridge, which then holds these bytes
            // already.
            if (below->master != 0 && counted(below->master, depth + 1))
                return true;
        }
        return false;
    }

    std::map<int, const LinkNode*> byIndex_;
    std::map<int, bool> decided_;
};

} // namespace

std::vector<bool> CountedOnce(const std::vector<LinkNode>& nodes)
{
    Graph graph(nodes);
    std::vector<bool> result;
    result.reserve(nodes.size());
    for (const LinkNode& n : nodes)
        result.push_back(graph.counted(n.index));
    // A port or slave also carries what a counted link over its master sends (a vlan over a
    // bond): the links that counted links send through are in use, with them their ports.
    std::map<int, const LinkNode*> byIndex;
    for (const LinkNode& n : nodes)
        byIndex[n.index] = &n;
    std::set<int> inUse;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!result[i])
            continue;
        int at = nodes[i].index;
        // Vlan 6 over bond 3, which may not count itself, puts 6 and 3 in use, so slave 2 of bond
        // 3 is dropped below. A failed insert means the rest of that chain was walked before.
        for (int steps = 0; at != 0 && inUse.insert(at).second && steps <= DeepestChain; ++steps) {
            const auto found = byIndex.find(at);
            at = found != byIndex.end() ? found->second->lower : 0;
        }
    }
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (result[i] && nodes[i].master != 0 && inUse.count(nodes[i].master))
            result[i] = false;
    return result;
}

Stacking SysfsStacking(const std::string& sysClassNet, const std::string& name)
{
    const auto path = [&](const std::string& of, const char* attribute) {
        return sysClassNet + '/' + of + '/' + attribute;
    };
    const auto linked = [&](const std::string& from, const char* link) {
        char target[256];
        const ssize_t length = ::readlink(path(from, link).c_str(), target, sizeof target - 1);
        // readlink adds no terminating zero, so only the returned length marks the end of the
        // target.
        if (length <= 0)
            return std::string();
        const std::string_view whole(target, static_cast<std::size_t>(length));
        // A target "../../bond0" gives "bond0"; without a slash, rfind's npos plus 1 is 0 and the
        // whole target is kept.
        return std::string(whole.substr(whole.rfind('/') + 1));
    };
    const auto indexOf = [&](const std::string& of) {
        return of.empty() ? 0 : static_cast<int>(ReadNumberFile(path(of, "ifindex")).value_or(0));
    };
    Stacking stacking;
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return stacking;
    if (DIR* dir = ::opendir((sysClassNet + '/' + name).c_str())) {
        constexpr std::string_view Lower = "lower_";
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view entry = e->d_name;
            if (entry.substr(0, Lower.size()) != Lower)
                continue;
            const std::string below(entry.substr(Lower.size()));
            // A port's master points back to this link, as eth0's does to its bridge; a vlan's
            // carrier does not, so it is the lower link.
            if (linked(below, "master") != name) {
                stacking.lowerName = below;
                stacking.lower = indexOf(below);
            }
        }
        ::closedir(dir);
    }
    stacking.master = indexOf(linked(name, "master"));
    return stacking;
}

} // namespace nettal::netdev
