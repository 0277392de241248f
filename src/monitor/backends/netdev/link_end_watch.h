#pragma once

// For a back end that reads an interface's counters from sysfs at each poll (pppd,
// NetworkManager): a link deleted or set down between two polls cannot be read any more, or
// only after the fact, but the kernel announces its deletion and its going down with the
// counters of that moment. This hears those announcements on a netlink socket of its own.

#include "monitor/backends/backend.h"
#include "monitor/backends/netdev/netlink_counters.h"

#include <memory>
#include <optional>
#include <string>

namespace nettal::netdev {

class LinkEndWatch {
public:
    // Listens only where the kernel's own sysfs folder is read: a test's folder has no kernel
    // behind it.
    explicit LinkEndWatch(const std::string& sysClassNet);
    ~LinkEndWatch();
    LinkEndWatch(const LinkEndWatch&) = delete;
    LinkEndWatch& operator=(const LinkEndWatch&) = delete;

    // Takes what the kernel announced since the last call.
    void hear();
    // The raw counters of the link's last announcement heard so far, if any: the final ones of
    // a link that is gone.
    std::optional<LinkCounters> lastCounters(int ifindex) const;

private:
    std::unique_ptr<KernelCounterReader> reader_;
    KernelChanges heard_;
};

} // namespace nettal::netdev
