/*
 * Remote access back end held in memory: a dial adds to the list of active connections that later
 * queries copy out, and a hang-up takes it away again. No call checks its arguments, and those
 * with a result code return 0, so error paths are not reached through it.
 */
#pragma once

#include "monitor/backends/backend.h"

#include <string>
#include <vector>

namespace nettal::test {

// Phone-book entries, connections that are simply there, and a record of the dials.
class EntriesBackend final : public RemoteAccessBackend {
public:
    std::string name() const override { return "entries"; }
    int entries(std::vector<std::string>& names) override
    {
        names = entryNames;
        return 0;
    }
    int connections(std::vector<BackendConnection>& active) override
    {
        active = up;
        return 0;
    }
    int state(std::uint32_t, LinkState& linkState) override
    {
        linkState = LinkState::Connected;
        return 0;
    }
    int statistics(std::uint32_t, LinkCounters& counters) override
    {
        counters = {};
        return 0;
    }
    int dialParams(const std::string&, DialCredentials& credentials) override
    {
        credentials = {};
        return 0;
    }
    // The id is 7 for each dial, so two dials in a row leave two connections that hangUp(7)
    // removes together.
    int dial(const std::string& entry, const DialCredentials&, std::uint32_t& id) override
    {
        dialled.push_back(entry);
        id = 7;
        up.push_back({7, entry, "modem", "Standard Modem"});
        return 0;
    }
    // The id is recorded even when no connection has it.
    int hangUp(std::uint32_t id) override
    {
        hungUp.push_back(id);
        std::erase_if(up, [id](const BackendConnection& c) { return c.id == id; });
        return 0;
    }

    std::vector<std::string> entryNames;
    std::vector<BackendConnection> up;
    std::vector<std::string> dialled;
    std::vector<std::uint32_t> hungUp;
};

} // namespace nettal::test
