#pragma once

#include "monitor/ras/ras_api.h"
#include "platform/current_instance.h"
#include "platform/state_slots.h"

#include <cstdint>
#include <vector>

namespace nettal {

// What the monitoring engine holds for one program run: the connections of the last
// enumeration, the service's last answer, and the private state of its modules (the back end,
// the poll, the windows' seam).
class RemoteAccessState final : public CurrentInstance<RemoteAccessState> {
public:
    static constexpr const char* StateName = "remote-access state";
    RemoteAccessState() = default;

    // The active connections; records 0 to count-1 are valid after a successful InitRas.
    std::vector<ras::RASCONNA> RasConnections = std::vector<ras::RASCONNA>(2);
    // The service's answer to the last RasGetAllEntries: 0, or the failure it reported (a
    // service that does not answer is not a system without entries).
    std::int32_t RasEntriesResult = 0;
    StateSlots internals;
};

inline RemoteAccessState& remoteAccess() { return RemoteAccessState::current(); }

} // namespace nettal
