#pragma once

// Classic dial-up through pppd.
//
// Entries: the usable peers of the peers folder (see peer_names.h), sorted by name.
// Dial: `pppd call NAME updetach`, run directly, as the distribution's `pon` does: no
// privileged option, so a user in group dip may dial any peer pppd lets them call. pppd
// returns once the link is up (status 0) or has failed, and its status becomes the
// remote-access code, its last message the dial's failure text. The window is never blocked:
// the dial waits in a local event loop while polls, the window and the tray go on (a second
// dial meanwhile answers 756; after dialTimeLimitMs pppd is ended and the dial answers 638). A
// pppd that stays in the foreground (`nodetach` in the peer) has dialled once its link is up.
// Links: every pppd running on the machine (see running_links.h), so links started with
// `pon NAME` or at boot are listed and counted as well.
// State: connected when the link's interface is up and is a way out: a default route (IPv4 or
// IPv6) runs over it, or over a tunnel, which then rides on it. A link up without one (a link
// to a private network only) is no connection: not listed, not counted; dialling before it
// has an interface.
// Identity: a hash of the peer, pppd's pid and the interface's index, below 2^31, so it is
// the same after a restart of the program and new for every link.
// Counters: the interface is made for the link, so it counts from its creation. The connect
// duration runs from the time pppd wrote its pid file (when the unit was set up), taken once
// when this back end first sees the link and kept on the monotonic clock, so a step of the
// wall clock moves it neither way.
// A link that ends between two polls (pppd killed, the interface deleted) is handed to the
// next poll with its final counters, from the kernel's announcement of its deletion.
// Hang-up: SIGTERM to that pppd.

#include "monitor/backends/backend.h"
#include "monitor/backends/netdev/link_end_watch.h"
#include "monitor/backends/pppd/child_process.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nettal {

struct PppdPaths {
    std::string program = "/usr/sbin/pppd";
    std::string peersFolder = "/etc/ppp/peers";
    std::vector<std::string> pidFolders = {"/run", "/var/run"};
    std::string sysClassNet = "/sys/class/net";
    std::string procNet = "/proc/net"; // the default routes
    std::string proc = "/proc";
};

class PppdBackend final : public RemoteAccessBackend {
public:
    // dialTimeLimitMs bounds one dial; pppd is ended when it has not finished by then.
    explicit PppdBackend(PppdPaths paths = {}, int dialTimeLimitMs = 120000);

    // False with a reason when the peers folder holds no usable peer.
    static bool CanStart(const PppdPaths& paths, std::string& reason);

    // The arguments a dial of peer runs pppd with (the first is pppd's own name).
    std::vector<std::string> dialArguments(const std::string& peer) const;

    std::string name() const override { return "pppd"; }
    int entries(std::vector<std::string>& names) override;
    int connections(std::vector<BackendConnection>& active) override;
    int state(std::uint32_t id, LinkState& state) override;
    int statistics(std::uint32_t id, LinkCounters& counters) override;
    int dialParams(const std::string& entry, DialCredentials& credentials) override;
    int dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id) override;
    int hangUp(std::uint32_t id) override;
    std::string dialFailureText() const override { return dialFailureText_; }
    // The link's interface was made for it (see Counters above).
    bool countsFromConnectionStart(std::uint32_t) override { return true; }
    std::vector<EndedConnection> takeEndedConnections() override { return std::exchange(ended_, {}); }

private:
    struct Link {
        std::uint32_t id = 0;
        std::string peer;
        int pid = 0;
        std::string interfaceName; // empty while dialling
        int ifindex = 0; // 0 while the interface does not exist
        std::int64_t startMs = 0;
        bool connected = false; // its interface is up
        bool online = false; // and a way out
    };

    std::vector<Link> scan();
    const Link* find(std::uint32_t id);
    int runDial(const std::string& entry, std::uint32_t& id);
    bool connectedLink(const std::string& peer, int pid, Link& link);
    void reapChildren();
    // The connected links of the last poll that are gone now, with their final counters.
    void noteEnded(const std::vector<Link>& now);

    PppdPaths paths_;
    int dialTimeLimitMs_;
    std::vector<Link> links_; // as last scanned
    std::vector<Link> polled_; // as the last poll found them
    std::map<std::uint32_t, std::int64_t> monotonicStarts_; // by link id
    netdev::LinkEndWatch endWatch_;
    std::vector<EndedConnection> ended_; // since the poll last took them
    bool dialling_ = false;
    std::string dialFailureText_;
    // pppds started here that have not ended yet (in the foreground, or a dial given up).
    std::vector<std::unique_ptr<pppd::ChildProcess>> children_;
};

} // namespace nettal
