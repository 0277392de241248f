#pragma once

// Classic dial-up through pppd.
//
// Entries: the usable peers of the peers folder (see peer_names.h), sorted by name.
// Dial: `pppd call NAME linkname NAME updetach`, run directly; pppd returns once the link is
// up (status 0) or has failed, and its status becomes the remote-access code. A link is the
// pid file <pidFolder>/ppp-NAME.pid that pppd keeps while it runs: its pid on the first line,
// the interface on the second once the link has one. A pid file whose process is gone or is
// not the pppd program (a stale file, a reused pid) is no link.
// State: connected when the interface named there is up, dialling before it has one.
// Identity: a hash of the peer, pppd's pid and the interface's index, below 2^31, so it is
// the same after a restart of the program and new for every link.
// Counters: the interface is made for the link, so it counts from its creation. The connect
// duration runs from the time the pid file was last written (when the interface was set up).
// Hang-up: SIGTERM to that pppd.

#include "monitor/backends/backend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nettal {

struct PppdPaths {
    std::string program = "/usr/sbin/pppd";
    std::string peersFolder = "/etc/ppp/peers";
    std::string pidFolder = "/var/run";
    std::string sysClassNet = "/sys/class/net";
    std::string proc = "/proc";
};

class PppdBackend final : public RemoteAccessBackend {
public:
    // dialTimeLimitMs bounds one dial; pppd is ended when it has not finished by then.
    explicit PppdBackend(PppdPaths paths = {}, int dialTimeLimitMs = 120000);

    // False with a reason when the peers folder holds no usable peer.
    static bool CanStart(const PppdPaths& paths, std::string& reason);

    std::string name() const override { return "pppd"; }
    int entries(std::vector<std::string>& names) override;
    int connections(std::vector<BackendConnection>& active) override;
    int state(std::uint32_t id, LinkState& state) override;
    int statistics(std::uint32_t id, LinkCounters& counters) override;
    int dialParams(const std::string& entry, DialCredentials& credentials) override;
    int dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id) override;
    int hangUp(std::uint32_t id) override;

private:
    struct Link {
        std::uint32_t id = 0;
        std::string peer;
        int pid = 0;
        std::string interfaceName; // empty while dialling
        std::int64_t startMs = 0;
        bool connected = false;
    };

    bool readLink(const std::string& peer, Link& link) const;
    bool isPppd(int pid) const;
    std::vector<Link> scan() const;
    const Link* find(std::uint32_t id);

    PppdPaths paths_;
    int dialTimeLimitMs_;
    std::vector<Link> links_; // as last scanned
};

} // namespace nettal
