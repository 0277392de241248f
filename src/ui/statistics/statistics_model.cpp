/*
 * Holds the latest figures of both sections and reports changes through one callback. A setter
 * stores its figures first, then stamps the time and calls tell last, so a listener that reads the
 * model back finds the new values. The setters do not look at the Enable flags; that is left to
 * their caller.
 */
#include "ui/statistics/statistics_model.h"

#include "platform/clock.h"
#include "platform/internet_state.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"
#include "ui/ui_state.h"

#include <string>

namespace nettal {

bool StatisticsModel::enabled(Section section) const
{
    return section == Section::ActiveConnection ? activeEnabled_ : internetEnabled_;
}

void StatisticsModel::setEnabled(Section section, bool on)
{
    (section == Section::ActiveConnection ? activeEnabled_ : internetEnabled_) = on;
    // One stamp serves both sections, so switching either clears it for both; the figures already
    // held stay.
    updatedAt_ = QDateTime();
    tell(std::nullopt);
}

void StatisticsModel::stampNow()
{
    const Platform& p = platform();
    updatedAt_ = p.clock ? p.clock->now() : QDateTime::currentDateTime();
}

void StatisticsModel::tell(std::optional<Section> section) const
{
    if (changed)
        changed(section);
}

void StatisticsModel::setActiveConnection(const ras::RAS_STATS64& stats)
{
    // Built afresh on each call, so an earlier host name and address vanish once logging is
    // switched off.
    ActiveConnectionFigures figures;
    figures.stats = stats;
    if (store().Settings.LogIPAddress != 0) {
        figures.hostName = store().MonitorState.HostName;
        figures.ipAddress = store().MonitorState.IPAddress;
    }
    activeConnection_ = figures;
    stampNow();
    tell(Section::ActiveConnection);
}

void StatisticsModel::obtainInternetState()
{
    InternetConnectedState* state = platform().internetState;
    InternetStateFigures figures;
    // Without a state object this stays false and the flags stay 0.
    figures.connected = state && state->InternetGetConnectedState(figures.flags);
    internetState_ = figures;
    std::uint32_t exFlags = 0;
    std::string name;
    // A query that gives no name leaves the last one standing.
    if (state && state->InternetGetConnectedStateExA(exFlags, name))
        connectionName_ = QString::fromLocal8Bit(name.c_str());
    stampNow();
    tell(Section::InternetState);
}

StatisticsModel& ProgramStatisticsModel() { return UiState::current().internals.get<StatisticsModel>(); }

} // namespace nettal
