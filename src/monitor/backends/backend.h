#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nettal {

class InternetConnectedState;

// A connection as a back end sees it. `id` is stable for the life of the connection and
// never 0; a new connection of the same entry gets another id. The poll continues a connection
// that comes back under an id it knows, with byte counters not below the last it saw, from
// what it counted already: an id is never given again to a connection that is new.
struct BackendConnection {
    std::uint32_t id = 0;
    std::string entryName;
    std::string deviceType;
    std::string deviceName;
};

enum class LinkState { Dialling, Connected, Disconnected };

struct LinkCounters {
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesRcvd = 0;
    std::uint64_t framesSent = 0;
    std::uint64_t framesRcvd = 0;
    std::uint64_t crcErrors = 0;
    std::uint64_t timeoutErrors = 0;
    std::uint64_t alignmentErrors = 0;
    std::uint64_t hardwareOverrunErrors = 0;
    std::uint64_t framingErrors = 0;
    std::uint64_t bufferOverrunErrors = 0;
    std::uint64_t compressionRatioIn = 0;
    std::uint64_t compressionRatioOut = 0;
    std::uint64_t bitsPerSecond = 0;
    std::uint64_t connectDurationMs = 0;
};

// A connection that ended since the poll last asked, with its counters at its end as
// statistics() would have given them then.
struct EndedConnection {
    std::uint32_t id = 0;
    LinkCounters counters;
};

struct DialCredentials {
    std::string userName;
    std::string password;
    std::string domain;
};

// The plain interface under the remote-access shim. Every call returns 0 or a remote-access
// error code (above 600) or a system error code (up to 600).
class RemoteAccessBackend {
public:
    virtual ~RemoteAccessBackend() = default;
    virtual std::string name() const = 0;
    // The entry-record sizes this back end's service knows (532, 264, 28); default all three.
    virtual std::vector<std::uint32_t> entryRecordSizes() const { return {532, 264, 28}; }
    virtual int entries(std::vector<std::string>& names) = 0;
    virtual int connections(std::vector<BackendConnection>& active) = 0;
    virtual int state(std::uint32_t id, LinkState& state) = 0;
    virtual int statistics(std::uint32_t id, LinkCounters& counters) = 0;
    virtual int dialParams(const std::string& entry, DialCredentials& credentials) = 0;
    // Returns once connected or failed; id receives the connection (0 when none came up). A
    // back end that waits runs the event loop meanwhile (event_loop_wait.h), so the calls may
    // be entered again from a poll or a second Connect during a dial.
    virtual int dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id) = 0;
    virtual int hangUp(std::uint32_t id) = 0;
    // What the service itself said about the last dial that failed (pppd's last message), for
    // the error box; empty when it said nothing more than the code.
    virtual std::string dialFailureText() const { return {}; }
    // What the user should know about the back end's settings when monitoring starts (netdev:
    // `Interfaces=` names an interface that does not exist), as the lines of one message box;
    // given once, then empty.
    virtual std::vector<std::string> takeStartNotice() { return {}; }
    // The back end's own form of the Internet connected state (NetworkManager knows it), or
    // null: the state is then derived from the connections and the interfaces. Owned by the
    // back end and valid while it is installed.
    virtual InternetConnectedState* internetState() { return nullptr; }
    // True when the connection's statistics count from its start, so they hold what it carried
    // before this program first saw it: only then does the first-poll question offer that amount.
    // False (not known): counting starts when the connection is first polled.
    virtual bool countsFromConnectionStart(std::uint32_t id)
    {
        (void)id;
        return false;
    }
    // The connections that ended since the last call with their final counters (the kernel
    // announces a link's deletion or going down with them), so the poll counts a line that
    // vanished between two polls to its last byte. Each is given once.
    virtual std::vector<EndedConnection> takeEndedConnections() { return {}; }
    // More about a connection for its tool tip (lines such as "Metered: yes"); may be empty.
    virtual std::string connectionDetails(std::uint32_t id)
    {
        (void)id;
        return {};
    }
};

// The back end the shim talks to; the program installs one at start, tests install fakes.
// Without one every call fails with the "no remote-access service" code.
void SetRemoteAccessBackend(std::unique_ptr<RemoteAccessBackend> backend);
RemoteAccessBackend* GetRemoteAccessBackend();

} // namespace nettal
