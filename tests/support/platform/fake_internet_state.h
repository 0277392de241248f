#pragma once

#include "platform/internet_state.h"

#include <optional>
#include <string>

namespace nettal::test {

// An Internet connected state set by the test; counts the queries.
class FakeInternetState final : public InternetConnectedState {
public:
    bool InternetGetConnectedState(std::uint32_t& f) override
    {
        ++queries;
        f = flags;
        return connected;
    }
    bool InternetGetConnectedStateExA(std::uint32_t& f, std::string& name) override
    {
        ++queries;
        if (!connectionName)
            return false;
        f = flags;
        name = *connectionName;
        return true;
    }

    bool connected = false;
    std::uint32_t flags = 0;
    // nullopt: the extended query fails.
    std::optional<std::string> connectionName = std::string();
    int queries = 0;
};

} // namespace nettal::test
