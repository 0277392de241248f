/*
 * Carries what the monitoring engine reports to the windows, the tray icon, the statistics figures
 * and the status service. Changes of connection, display or monitoring state go first to the free
 * function of the same name and then to the status service. The calls that need a window from
 * forms() do nothing while it is absent, except the ticker text, which then comes from the base
 * class.
 */
#include "app/app_monitor_ui.h"

#include "app/status_service.h"
#include "monitor/ras_layer.h"
#include "monitor/remote_access_state.h"
#include "ui/forms.h"
#include "ui/main/main_gui.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/statistics/statistics_model.h"
#include "ui/tray/sys_tray.h"
#include "ui/warning/warning_window.h"
#include "ui/windows_on_first_use.h"

namespace nettal {

void AppMonitorUi::SetActiveConnection(int index)
{
    // The namespace qualifier picks the free function; without it this method would call itself
    // without end, as would the two below.
    nettal::SetActiveConnection(index);
    // An index outside the list, such as -1, leaves the status service's connection name as it
    // was.
    if (index >= 0 && static_cast<std::size_t>(index) < remoteAccess().RasConnections.size()) {
        const char* name = remoteAccess().RasConnections[static_cast<std::size_t>(index)].szEntryName;
        SetStatusConnectionName(QString::fromLocal8Bit(
            name, static_cast<qsizetype>(qstrnlen(name, sizeof remoteAccess().RasConnections[0].szEntryName))));
    }
}

void AppMonitorUi::UpdateGUI()
{
    nettal::UpdateGUI();
    RefreshStatusService();
}

void AppMonitorUi::ToggleMonitoringActive(bool switchOn)
{
    nettal::ToggleMonitoringActive(switchOn);
    RefreshStatusService();
}

bool AppMonitorUi::StatisticsSectionEnabled()
{
    return StatisticsFigures().enabled(StatisticsModel::Section::ActiveConnection);
}

void AppMonitorUi::SetStatistics(const ras::RAS_STATS64& stats) { StatisticsFigures().setActiveConnection(stats); }

void AppMonitorUi::ShowBalloonTip(const QString& message, const QString& title, BalloonIcon icon, int timeoutMs)
{
    if (forms().sysTray)
        forms().sysTray->ShowBalloonTip(message, title, icon, timeoutMs);
}

void AppMonitorUi::ShowLimitWarning() { WarningWindow().ShowWarning(); }

void AppMonitorUi::ShowNothingOnline()
{
    if (forms().main)
        forms().main->ShowNothingToDisconnect();
}

QString AppMonitorUi::TransferTickerFieldText()
{
    return forms().options ? forms().options->TransferTickerText() : MonitorUi::TransferTickerFieldText();
}

} // namespace nettal
