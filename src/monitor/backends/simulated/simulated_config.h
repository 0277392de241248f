#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace nettal {

// The simulated service as section `RemoteAccess` of the settings file configures it.
struct SimulatedConfig {
    std::vector<std::string> entries{"Simulated ISP"}; // SimEntries, ";"-separated
    std::uint32_t recordSize = 532; // SimRecordSize
    std::uint64_t rcvdPerSecond = 40000; // SimRcvdPerSecond
    std::uint64_t sentPerSecond = 4000; // SimSentPerSecond
    int dialDelayMs = 500; // SimDialDelayMs
    int dialError = 0; // SimDialError, 0 = the dial connects
};

// Read once when the back end starts; a missing or unreadable value keeps its default.
SimulatedConfig ReadSimulatedConfig(const QString& settingsFile);

} // namespace nettal
