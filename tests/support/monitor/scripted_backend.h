#pragma once

#include "monitor/backends/backend.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nettal::test {

// The one remote-access double: answers from a script and records what it was asked, for
// the windows' tests and for forcing the failures a real back end gives only rarely.
class ScriptedBackend final : public RemoteAccessBackend {
public:
    struct Link {
        BackendConnection connection;
        LinkState state = LinkState::Connected;
        LinkCounters counters;
        int stateError = 0;
        int statisticsError = 0;
        bool countsFromStart = true; // as a modem line's counters do
    };

    std::string name() const override { return "scripted"; }
    std::vector<std::uint32_t> entryRecordSizes() const override { return recordSizes; }
    int entries(std::vector<std::string>& names) override;
    int connections(std::vector<BackendConnection>& active) override;
    int state(std::uint32_t id, LinkState& linkState) override;
    int statistics(std::uint32_t id, LinkCounters& counters) override;
    int dialParams(const std::string& entry, DialCredentials& credentials) override;
    int dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id) override;
    int hangUp(std::uint32_t id) override;
    InternetConnectedState* internetState() override { return ownInternetState; }
    std::string dialFailureText() const override { return dialText; }
    std::vector<std::string> takeStartNotice() override { return std::exchange(startNotice, {}); }
    bool countsFromConnectionStart(std::uint32_t id) override
    {
        const Link* l = link(id);
        return l && l->countsFromStart;
    }
    std::vector<EndedConnection> takeEndedConnections() override { return std::exchange(ended, {}); }
    std::string connectionDetails(std::uint32_t id) override
    {
        return id < details.size() ? details[id] : std::string();
    }

    // Adds a connection (a modem link of the entry); returns it for further changes.
    Link& addLink(std::uint32_t id, const std::string& entry, LinkState linkState = LinkState::Connected,
                  std::uint64_t sent = 0, std::uint64_t rcvd = 0, std::uint64_t durationMs = 0);
    Link* link(std::uint32_t id);

    // Script.
    std::vector<std::string> entryNames;
    std::vector<std::uint32_t> recordSizes{532, 264, 28};
    std::deque<Link> links; // a deque, so references to links stay valid as links are added
    int entriesError = 0;
    int connectionsError = 0;
    int dialParamsError = 0;
    int dialError = 0;
    int hangUpError = 0;
    std::string dialText; // what the service says about a failed dial beyond its code
    std::vector<std::string> startNotice; // given once when monitoring starts
    std::uint32_t dialHandle = 0; // the id dial answers, also when it fails
    InternetConnectedState* ownInternetState = nullptr;
    std::vector<std::string> details; // connectionDetails by connection id
    std::vector<EndedConnection> ended; // handed to the next poll
    DialCredentials storedCredentials;
    std::function<void(ScriptedBackend&)> beforeEntries; // runs at the start of each entries()
    std::function<void(ScriptedBackend&)> beforeConnections; // runs at the start of each connections()
    std::function<void(ScriptedBackend&)> onDial; // runs inside a successful dial
    bool dialConnects = false; // a successful dial brings up a link of the entry with dialHandle

    // Record.
    int connectionsCalls = 0;
    std::vector<std::string> dialled;
    DialCredentials lastDialCredentials;
    std::vector<std::uint32_t> hungUp;
};

// Installs a fresh scripted back end and returns it (owned by the shim).
ScriptedBackend& InstallScriptedBackend();

} // namespace nettal::test
