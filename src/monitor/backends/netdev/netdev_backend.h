#pragma once

// Linux network interfaces as remote-access entries.
//
// Entries: the interfaces of the sysfs folder except `lo`, ordered by ifindex (the order of
// `ip link`). Connected: an interface that is up (operstate "up", or IFF_UP with carrier) and
// carries a usable default route (IPv4 or IPv6). A stacked link (a vlan, macvlan, macvtap or
// ipvlan over a line, a bridge's port, a bond's slave, a tunnel bound to its carrier) counts
// only where the link it rides on does not (see link_graph.h). A tunnel (tun, tap, wireguard, ipip, gre, sit
// and their kin) counts only when no other interface carries a default route: otherwise its
// traffic also crosses that interface and would be counted twice. When `interfaces` is not
// empty, instead the named interfaces that are up, route or not, tunnels too. The connection
// of the preferred default route (lowest metric) is listed last, so the window, which shows
// the last connection, shows the line that carries the traffic.
//
// A connected interface that loses its default route (a route replaced, metrics swapped) stays
// connected through one more poll; only when the route is still missing at the next does its
// connection end, so a poll that lands between removal and re-adding loses nothing. A poll is
// a call of connections() at least 50 ms after the last; the back end's own look-ups (a dial's
// wait, a lost id) are none.
//
// Identity: ifindex combined with a generation, so a link that goes down and up again is a new
// connection. The generation is the kernel's carrier_up_count (stable across program runs) plus
// the number of times this back end saw the connection end without the link going down (the
// default route went away).
//
// Counters: the kernel counts from the creation of the interface and does not reset them when
// the link goes down. This back end reads every interface when it starts and at every
// enumeration, and a connection counts from the values last read before it began (at a dial,
// or the enumeration before); an interface first read while it is already connected (one that
// appeared since) counts from that first read. So bytes carried before this back end saw the
// interface never belong to a connection. The connect duration runs on the monotonic clock
// from the moment this back end first saw the connection (the kernel keeps no time of link-up).
//
// Dial and hang-up set the link up and down, only with link control on (otherwise 903, unless
// the entry is already connected: then a dial answers with that connection).
//
// Error counters: CRC = rx_crc_errors, time-out = tx_aborted_errors, alignment =
// rx_frame_errors, hardware overrun = rx_fifo_errors, framing = rx_length_errors, buffer
// overrun = rx_over_errors. Bits per second = `speed` (Mbit/s) x 1e6, 0 when unknown.
//
// Reads: on the real sysfs folder, every link's state, type and counters come from one
// rtnetlink dump instead of a dozen sysfs files per interface, taken at the start and whenever
// the kernel announces a change of links, addresses or routes (the default routes and `speed`
// are read again then too). Between changes a poll asks only for the 64-bit counters of the
// connected links, and reuses the connections found at the last change. A connection found at
// a change counts from the counters the kernel's announcement of its link carried (the
// moment the link changed), else from those read just before the change when the link was read
// then, else from the counters at the change itself. A connection that ends with its link
// (deleted or set down) is handed to the next poll with its final counters: those of
// the kernel's last announcement of a link that is gone, else those of the enumeration that
// found it ended. Another folder (tests) is read file by file at every
// enumeration, as is the real one when netlink cannot be used.

#include "monitor/backends/backend.h"
#include "monitor/backends/netdev/netlink_counters.h"
#include "monitor/backends/netdev/netlink_links.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nettal {

struct NetdevConfig {
    std::string sysClassNet = "/sys/class/net";
    std::string procNet = "/proc/net";
    // `Interfaces=` of the settings: these interfaces count as connected whenever they are up.
    std::vector<std::string> interfaces;
    // `LinkControl=` of the settings: only then do a dial and a hang-up set links up and down
    // (a line shared with others, a docked laptop's LAN, is not ended by a limit unasked).
    bool linkControl = false;
    // How long a dial waits for the link to become connected.
    int dialWaitMs = 5000;
    // Sets the link up or down; returns 0 or an errno (tests stand in for the kernel here). The
    // kernel's form keeps the link's addresses and routes when it sets it down and gives them
    // back when it sets it up again.
    std::function<int(const std::string& interfaceName, bool up)> setLinkUp;
};

class NetdevBackend final : public RemoteAccessBackend {
public:
    explicit NetdevBackend(NetdevConfig config = {});

    // False with a reason when the sysfs folder cannot be read.
    static bool CanStart(const NetdevConfig& config, std::string& reason);

    std::string name() const override { return "netdev"; }
    int entries(std::vector<std::string>& names) override;
    int connections(std::vector<BackendConnection>& active) override;
    int state(std::uint32_t id, LinkState& state) override;
    int statistics(std::uint32_t id, LinkCounters& counters) override;
    int dialParams(const std::string& entry, DialCredentials& credentials) override;
    int dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id) override;
    int hangUp(std::uint32_t id) override;
    std::vector<std::string> takeStartNotice() override;
    std::vector<EndedConnection> takeEndedConnections() override;

private:
    struct Interface {
        std::string name;
        int ifindex = 0;
    };
    struct Memory {
        std::string name;
        int ifindex = 0;
        std::uint32_t connectionId = 0; // 0 while not connected
        std::int64_t connectedSinceMs = 0;
        std::uint64_t endedWithoutLinkDown = 0;
        int routeMissing = 0; // polls in a row that found the connection without its route
        bool haveLastRead = false;
        std::uint64_t lastReadNumber = 0; // which read of the kernel's counters it came from
        LinkCounters lastRead; // raw kernel counters
        std::uint64_t bitsPerSecond = 0; // netlink reads: `speed` as read at the last change
        LinkCounters baseline; // raw counters at the start of the connection
        // The kernel's last announcement of the connected link before this enumeration (its
        // deletion, its going down): the final counters of a link gone since.
        std::optional<LinkCounters> announcedLast;
    };

    std::vector<Interface> scanInterfaces() const;
    bool isUp(const std::string& name) const;
    std::uint64_t kernelGeneration(const std::string& name) const;
    bool readRawCounters(const std::string& name, LinkCounters& raw) const;
    std::string deviceType(const std::string& name) const;
    bool countsWithoutRoute(const std::string& name) const;
    // The link it sends through and its master (bridge, bond), by index; 0 where none.
    std::pair<int, int> stacking(const std::string& name) const;
    bool isTunnel(const std::string& name) const;
    // Reads the interface's counters into its memory; what was read before stays in `previous`.
    void readInto(Memory& memory, LinkCounters* previous = nullptr);
    std::string path(const std::string& name, const char* attribute) const;
    Memory* findConnection(std::uint32_t id);
    int refreshAndFind(std::uint32_t id, Memory*& found);
    void noteConnected(Memory& memory, std::uint32_t id, const LinkCounters& start);
    int mapLinkError(int err) const;
    // The connection ends with these raw counters; the next poll takes its last bytes.
    void noteEnded(Memory& memory, const LinkCounters& finalRaw);
    // The link as the last netlink dump shows it; null when the dump is not used or the link is gone.
    const netdev::KernelLink* kernelLink(const std::string& name) const;
    // poll: a call of connections(), which may use up a connection's route grace.
    int listConnections(std::vector<BackendConnection>& active, bool poll);
    int enumerate(std::vector<BackendConnection>& active);
    // Netlink reads: everything again after an announced change, else the counted links' counters
    // (at a new poll, or when the last read is older than one poll takes).
    void refresh(bool newPoll);
    bool dumpKernelLinks();
    bool readCountedCounters();
    void startFromAnnouncedCounters();

    NetdevConfig config_;
    bool useNetlink_ = false;
    bool routesAnnounced_ = false; // the routes read are the kernel's own, whose changes are announced
    std::unique_ptr<netdev::KernelCounterReader> counterReader_;
    netdev::KernelChanges changes_;
    bool enumerationDue_ = true;
    std::vector<netdev::KernelLink> kernelLinks_;
    std::vector<BackendConnection> lastActive_; // as the last enumeration found them
    std::vector<int> countedIndexes_; // the links of lastActive_
    std::vector<netdev::KernelLinkCounters> countedCounters_;
    std::vector<std::uint8_t> countedFound_;
    std::uint64_t readNumber_ = 0; // reads of the kernel's counters so far
    std::chrono::steady_clock::time_point countersTaken_{};
    std::chrono::steady_clock::time_point changesHeard_{}; // the last look at the announcements alone
    std::map<int, Memory> memory_; // by ifindex
    std::vector<EndedConnection> ended_; // since the poll last took them
    std::optional<std::int64_t> lastPollMs_; // monotonic moment of the last poll
    bool newPoll_ = false; // the enumeration running is the first of a new poll
    bool startNoticeTaken_ = false;
    bool dialling_ = false; // a dial waits in the event loop, where Connect can be pressed again
};

} // namespace nettal
