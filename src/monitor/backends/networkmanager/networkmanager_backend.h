#pragma once

// NetworkManager over the system D-Bus.
//
// No call of this back end waits for NetworkManager on the caller's thread: a reader on a
// thread and bus connection of its own (nm_reader.h) keeps a snapshot of the profiles, the
// devices and the active connections, read again whenever NetworkManager signals a change, and
// every enumeration, state and statistics call works from that snapshot and sysfs. Dial and
// hang-up send their calls asynchronously and run the event loop while they wait (the window,
// the tray and the poll go on); each call has a time limit that ends in 638. A hung service
// leaves the last snapshot in force: the connections go on being counted while their
// interfaces exist. Only the first use waits, at most firstReadWaitMs, for the first read.
//
// Entries: the connection profiles in NetworkManager's order, listed under names that fit an
// entry record and are unique (nm_entry_names.h); a dial finds the profile behind the listed
// name by its UUID (also for a name listed before a rename), so profiles of the same name and
// long names dial the right profile.
// Connections: the active connections that are lines out (not the loopback, not a port of a
// bridge or bond, not another program's link without a route out; of two on one interface, as
// a VPN over its device's, the one with the default route), their identity the
// active-connection object (a second activation is a new connection). A connection whose
// interface has gone is no longer listed, even while NetworkManager still lists it.
// Counting once: a tunnel (a VPN or tunnel type with an interface of its own, see
// IsTunnelType) is listed but its figures stand still while a plain line with a route out is
// up, since that line carries its bytes again; when the tunnel is the only route out, it counts
// and the plain lines without a route out stand still instead. A line whose interface is stacked
// on another counted line's in the kernel's link graph (lower_* and master in sysfs: an ipvlan,
// vlan or macvlan over eth0, a bridge's port) stands still too, whatever its profile type. A route out is
// NetworkManager's Default or Default6, or a kernel default route over the interface. Of the counted lines the one with
// the preferred route out (NetworkManager's primary connection, else Default, else the lowest kernel metric) is listed
// last, so it is the one the window shows. Counters: from the sysfs statistics of the interface, from the values read
// when this back end first saw the connection (or, for a dial, just before it), advancing only while it counts. A
// connection is taken for a LAN only once it is activated: one whose route out comes as its
// activation ends keeps its identity and what it carried while being activated. The
// duration runs on the monotonic clock from then. A read of an interface that has just gone answers with the last
// figures. A counted connection that ends between two polls (its interface deleted, the profile deactivated) is handed
// to the next poll with its final counters: read from sysfs while the interface is there, else those of the kernel's
// announcement of its deletion.
// Hang-up: deactivates the connection (and a VPN merged with it) when it counts and carries a
// route out; a LAN-only or carried connection is left up, and the call succeeds.
// NetworkManager leaving the bus or restarting: the connections stay as they were (while their
// interfaces exist) and are read again when it is back; a connection it still has, of the same
// profile on the same interface, keeps its identity and counters.

#include "monitor/backends/backend.h"
#include "monitor/backends/netdev/link_end_watch.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nettal {

namespace nm {
class Reader;
class InternetState;
struct Snapshot;
struct ProfileInfo;
} // namespace nm

struct NetworkManagerConfig {
    // The system bus; empty: $DBUS_SYSTEM_BUS_ADDRESS, else the standard socket.
    std::string busAddress;
    std::string sysClassNet = "/sys/class/net";
    std::string procNet = "/proc/net"; // the kernel's default routes
    // How long a dial waits for the activation to end.
    int dialTimeLimitMs = 90000;
    // How long any other call to NetworkManager may take.
    int callTimeLimitMs = 5000;
    // How long the first use (the program's start) waits for the first read.
    int firstReadWaitMs = 2000;
};

class NetworkManagerBackend final : public RemoteAccessBackend {
public:
    explicit NetworkManagerBackend(NetworkManagerConfig config = {});
    ~NetworkManagerBackend() override;

    // False with a reason when the system bus cannot be reached or NetworkManager has no
    // owner there.
    static bool CanStart(const NetworkManagerConfig& config, std::string& reason);

    std::string name() const override { return "networkmanager"; }
    int entries(std::vector<std::string>& names) override;
    int connections(std::vector<BackendConnection>& active) override;
    int state(std::uint32_t id, LinkState& state) override;
    int statistics(std::uint32_t id, LinkCounters& counters) override;
    int dialParams(const std::string& entry, DialCredentials& credentials) override;
    int dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id) override;
    int hangUp(std::uint32_t id) override;
    std::string connectionDetails(std::uint32_t id) override;
    InternetConnectedState* internetState() override;
    std::vector<EndedConnection> takeEndedConnections() override { return std::exchange(endedLines_, {}); }

    // For the Internet state: the reader's last snapshot, and whether a modem connection is
    // being activated.
    std::shared_ptr<const nm::Snapshot> snapshot();
    bool modemActivating();

private:
    struct Active {
        QString path;
        unsigned endings = 0; // of the path when seen; more later means another connection
        std::uint32_t id = 0;
        std::string entryName; // as listed
        std::string wholeName; // the profile's name when the listed one is cut
        QString uuid;
        QString type;
        std::string deviceType;
        std::string interfaceName;
        int ifindex = 0;
        unsigned state = 0;
        unsigned metered = 0;
        bool routed = false; // carries a route out
        std::uint32_t routeMetric = std::numeric_limits<std::uint32_t>::max();
        bool primary = false;
        bool tunnel = false;
        bool counts = true;
        // A line out: routed, or the line under a counted tunnel. One that is not (a LAN only)
        // is no connection: not listed, its traffic and time not counted.
        bool online = true;
        unsigned onlineStarts = 0; // times it became a line out again: each is a new connection
        bool vanished = false; // its interface could not be read any more
        QStringList routedPaths; // what a hang-up deactivates (this one and a VPN merged with it)
        LinkCounters reported; // what statistics answers: advances only while it counts
        LinkCounters lastRaw;
        std::int64_t sinceMs = 0;
    };

    std::shared_ptr<const nm::Snapshot> current();
    void update(bool dropVanished = true, bool readRoutes = false);
    void recompute(const nm::Snapshot& s);
    void decideCounting(std::vector<Active>& fresh) const;
    // A line whose interface rides on another counted line's (an ipvlan, vlan or macvlan
    // profile over eth0, a bridge's port), whatever its profile type, stands still.
    void standStillWhereStacked(std::vector<Active>& fresh) const;
    void keepOrStart(Active& fresh, const std::vector<Active>& before, bool restarted);
    void startCounting(Active& a);
    void advance(Active& a, const LinkCounters& raw);
    // The counted connection has ended: its last bytes go to the next poll.
    void noteEnded(Active a);
    std::uint32_t newId(const Active& a, const std::vector<Active>& taken) const;
    Active* find(std::uint32_t id, bool dropVanished = true);
    std::optional<nm::ProfileInfo> resolve(const std::string& entry);
    int waitForActivation(const QString& activePath, const QString& devicePath, std::uint64_t signalsBefore,
                          std::uint32_t& id);
    int activationFailure(const QString& activePath, const QString& devicePath, std::uint64_t signalsBefore);

    NetworkManagerConfig config_;
    QString address_;
    std::unique_ptr<nm::Reader> reader_;
    QString callName_;
    QDBusConnection callBus_; // the dial's and hang-up's asynchronous calls
    std::shared_ptr<int> alive_; // gone with the back end: a wait in the event loop checks it
    std::unique_ptr<nm::InternetState> internetState_;
    bool firstWaited_ = false;
    bool toldNoAnswer_ = false; // the profiles' time-out was reported
    std::uint64_t seenSerial_ = 0;
    std::map<std::string, std::uint32_t> routes_; // the kernel's default routes when last read
    QString owner_; // NetworkManager's unique name when last read
    bool ownerLost_ = false; // it left (or changed) since the connections were last read
    std::int64_t restartUntilMs_ = 0; // a new one takes the connections over until then
    bool dialling_ = false;
    QString dialPath_; // the activation a dial waits for: Dialling until the dial returns
    std::vector<Active> active_;
    std::set<QString> ended_; // "path#endings" of connections whose interface went
    std::vector<std::string> listed_; // the entries as last listed
    std::map<std::string, QString> listedUuids_; // every name listed in this run -> its profile
    std::map<int, LinkCounters> lastRead_; // raw counters by ifindex
    netdev::LinkEndWatch endWatch_;
    std::vector<EndedConnection> endedLines_; // since the poll last took them
};

} // namespace nettal
