#pragma once

// A deterministic dial-up line for demonstrations and tests. Its configuration is read once
// (SimulatedConfig); the state of its lines lives in a file (SimLineFile) read at every
// enumeration and every call outside one poll, so a line that another program writes there is
// seen at the next poll and a connection survives a restart of the program.
//
// A connected line carries the configured rates: bytes = rate x ms / 1000 since the moment it
// connected, frames = bytes / 1500 rounded up, 56000 bits per second, no errors. The moment in
// the file is wall-clock time; when this back end first reads a line it maps that moment onto
// platform().clock's monotonic clock, so a step of the wall clock (NTP, a manual change)
// neither lowers nor inflates the counters of a line that is up.

#include "monitor/backends/backend.h"
#include "monitor/backends/simulated/simulated_config.h"
#include "monitor/backends/simulated/simulated_line_file.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace nettal {

class SimulatedBackend final : public RemoteAccessBackend {
public:
    SimulatedBackend(SimulatedConfig config, QString lineFile);

    // The id of the connection of the entry at position (0-based in SimEntries) that entered
    // its state at sinceMs: the same line keeps it across polls and program runs. Never 0 and
    // below 2^31.
    static std::uint32_t ConnectionId(std::size_t position, std::int64_t sinceMs);
    // The counters of a line connected for ms milliseconds with the given rates.
    static LinkCounters CountersAfter(std::int64_t ms, std::uint64_t rcvdPerSecond, std::uint64_t sentPerSecond);

    const SimulatedConfig& config() const { return config_; }
    const SimLineFile& lineFile() const { return lines_; }

    std::string name() const override { return "simulated"; }
    std::vector<std::uint32_t> entryRecordSizes() const override { return {config_.recordSize}; }
    int entries(std::vector<std::string>& names) override;
    int connections(std::vector<BackendConnection>& active) override;
    int state(std::uint32_t id, LinkState& state) override;
    int statistics(std::uint32_t id, LinkCounters& counters) override;
    int dialParams(const std::string& entry, DialCredentials& credentials) override;
    int dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id) override;
    int hangUp(std::uint32_t id) override;
    // A line's counters run from the moment it connected.
    bool countsFromConnectionStart(std::uint32_t) override { return true; }

private:
    struct ActiveLine {
        std::size_t position = 0;
        SimLine line;
        std::uint32_t id = 0;
    };

    std::vector<ActiveLine> activeLines() const;
    std::optional<ActiveLine> findLine(std::uint32_t id) const;
    std::optional<std::size_t> positionOf(const QByteArray& entry) const;
    // The monotonic moment of the line's wall-clock moment, fixed when first asked.
    std::int64_t monotonicStart(const ActiveLine& a) const;

    // How long the lines an enumeration read serve the look-ups after it: the rest of one
    // poll, never the next (polls are at least 100 ms apart).
    static constexpr auto SamePollReuse = std::chrono::milliseconds(20);
    struct Listed {
        std::vector<ActiveLine> lines;
        std::chrono::steady_clock::time_point at;
    };

    SimulatedConfig config_;
    SimLineFile lines_;
    std::optional<Listed> listed_; // the last enumeration's lines
    mutable std::map<std::uint32_t, std::int64_t> monotonicStarts_; // by connection id
};

} // namespace nettal
