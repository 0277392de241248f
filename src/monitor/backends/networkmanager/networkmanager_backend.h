#pragma once

// NetworkManager over the system D-Bus.
//
// Entries: the connection profiles (connection.id), in the order NetworkManager lists them.
// Connections: NetworkManager's active connections that are lines out (not the loopback, not
// a port of a bridge or bond, not another program's link without a default route; of two on
// one interface, as a VPN over its device, the one with the default route); the identity is
// the active-connection object, so a second activation of a profile, or one on another
// device, is a new connection. Device type from the connection type (see nm_mapping.h), device name = the IP
// interface of its first device.
// Counters: from the sysfs statistics of that interface, counted from the values read when
// this back end first saw the connection (or, for a dial, just before it), as netdev does.
// The duration runs on the monotonic clock from then.
// Change: the active connections are read again only when NetworkManager signals a change
// (see nm_signal_watcher.h), so a poll costs the sysfs reads and no D-Bus call.
// NetworkManager leaving the bus or restarting: the connections stay as they were (while
// their interfaces exist) and are read again when it is back; a connection it still has,
// of the same profile on the same interface, keeps its identity and counters.

#include "monitor/backends/backend.h"

#include <QDBusConnection>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nettal {

namespace nm {
class SignalWatcher;
class InternetState;
} // namespace nm

struct NetworkManagerConfig {
    // The system bus; empty: $DBUS_SYSTEM_BUS_ADDRESS, else the standard socket.
    std::string busAddress;
    std::string sysClassNet = "/sys/class/net";
    // How long a dial waits for the activation to end.
    int dialTimeLimitMs = 90000;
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

    // For the Internet state: whether NetworkManager answers, the bus, and whether a modem
    // connection is being activated.
    bool present();
    const QDBusConnection& bus() const { return bus_; }
    nm::SignalWatcher* watcher() const { return watcher_.get(); }
    bool modemActivating();

private:
    struct Active {
        QString path;
        unsigned endings = 0; // of the path when seen; more later means another connection
        std::uint32_t id = 0;
        std::string entryName;
        QString uuid;
        QString type;
        std::string deviceType;
        std::string interfaceName;
        int ifindex = 0;
        unsigned state = 0;
        unsigned metered = 0;
        bool carriesDefaultRoute = false;
        bool external = false; // made by another program, NetworkManager only watches it
        bool port = false; // a port of a bridge or bond
        LinkCounters baseline;
        std::int64_t sinceMs = 0;
    };

    static bool Counts(const Active& a);
    bool ensureBus();
    void refreshIfChanged();
    bool refresh();
    bool readActive(const QString& path, Active& a);
    void keepOrStart(Active& fresh, const std::vector<Active>& before, bool restarted);
    void startCounting(Active& a);
    std::uint32_t newId(const Active& a) const;
    Active* find(std::uint32_t id);
    QString profilePath(const std::string& entry, int& code);
    QString deviceFor(const QString& profile);
    int waitForActivation(const QString& activePath, const QString& devicePath, std::uint32_t& id);

    NetworkManagerConfig config_;
    QString address_;
    QString connectionName_;
    QDBusConnection bus_;
    std::unique_ptr<nm::SignalWatcher> watcher_;
    std::unique_ptr<nm::InternetState> internetState_;
    std::uint64_t seenGeneration_ = 0;
    bool stale_ = true; // read again at the next chance
    QString owner_; // NetworkManager's unique name when last read
    bool ownerLost_ = false; // it left (or changed) since the connections were last read
    std::vector<Active> active_;
    std::vector<std::string> entries_;
    std::map<int, LinkCounters> lastRead_; // raw counters by ifindex
};

} // namespace nettal
