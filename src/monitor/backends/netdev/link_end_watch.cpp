#include "monitor/backends/netdev/link_end_watch.h"

namespace nettal::netdev {

LinkEndWatch::LinkEndWatch(const std::string& sysClassNet)
{
    if (sysClassNet == "/sys/class/net")
        reader_ = std::make_unique<KernelCounterReader>();
}

LinkEndWatch::~LinkEndWatch() = default;

void LinkEndWatch::hear()
{
    if (!reader_ || !reader_->ready())
        return;
    // A link's last announcement stays until a later one: the link may end at any later poll.
    heard_.any = false;
    heard_.linkCounters.clear();
    reader_->takeChanges(heard_);
    // Links come and go over a long run (containers): the oldest are forgotten.
    constexpr std::size_t KeptAtMost = 1024;
    if (heard_.lastCounters.size() > KeptAtMost)
        heard_.lastCounters.erase(heard_.lastCounters.begin(),
                                  heard_.lastCounters.end() - static_cast<std::ptrdiff_t>(KeptAtMost / 2));
}

std::optional<LinkCounters> LinkEndWatch::lastCounters(int ifindex) const
{
    const KernelChanges::LastAnnounced* last = heard_.lastOf(ifindex);
    if (!last)
        return std::nullopt;
    return RawLinkCounters(last->counters);
}

} // namespace nettal::netdev
