#pragma once

// What the statistics window shows, kept whether the window exists or not. The poll fills it
// (each section only while its Enable box is ticked); a window made later starts from it, and
// a window that exists shows each change at once, shown or hidden.

#include "monitor/ras/ras_api.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace nettal {

struct ActiveConnectionFigures {
    ras::RAS_STATS64 stats{};
    QString hostName; // empty: not obtained
    QString ipAddress; // empty: not obtained
};

struct InternetStateFigures {
    bool connected = false;
    std::uint32_t flags = 0; // INTERNET_CONNECTION_* and INTERNET_RAS_INSTALLED
};

class StatisticsModel {
public:
    enum class Section { ActiveConnection, InternetState };

    bool enabled(Section section) const;
    // An Enable box clicked: the time stamp is "not yet updated" again.
    void setEnabled(Section section, bool on);

    // The polled connection's statistics, with the host name and addresses when they are logged.
    void setActiveConnection(const ras::RAS_STATS64& stats);
    // Asks the system's connected-state query now.
    void obtainInternetState();

    const std::optional<ActiveConnectionFigures>& activeConnection() const { return activeConnection_; }
    const std::optional<InternetStateFigures>& internetState() const { return internetState_; }
    // The last name the connected-state query gave; none until it gave one.
    const std::optional<QString>& connectionName() const { return connectionName_; }
    // When a section was last filled; null before the first time and after an Enable click.
    const QDateTime& updatedAt() const { return updatedAt_; }

    // Told of every change, with the section it concerns (both for the time stamp alone).
    std::function<void(std::optional<Section>)> changed;

private:
    void stampNow();
    void tell(std::optional<Section> section) const;

    bool activeEnabled_ = false;
    bool internetEnabled_ = false;
    std::optional<ActiveConnectionFigures> activeConnection_;
    std::optional<InternetStateFigures> internetState_;
    std::optional<QString> connectionName_;
    QDateTime updatedAt_;
};

// The program's own, which exists from the start.
StatisticsModel& ProgramStatisticsModel();

} // namespace nettal
