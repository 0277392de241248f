#pragma once

#include "monitor/ras/ras_api.h"

#include <QString>

#include <cstdint>

namespace nettal {

// The picture beside a balloon's text (the notification area's codes).
enum class BalloonIcon : std::uint32_t { None = 0, Info = 1, Warning = 2, Error = 3 };

// What the monitoring engine asks of the windows. The user interface installs the real
// implementation; tests install a recorder. The default does nothing.
class MonitorUi {
public:
    virtual ~MonitorUi() = default;
    // Main window (mdlGUI).
    virtual void SetActiveConnection(int index) { (void)index; }
    virtual void UpdateGUI() {}
    virtual void ToggleMonitoringActive(bool switchOn) { (void)switchOn; }
    // Statistics window: is its active-connection section ticked, and fill it.
    virtual bool StatisticsSectionEnabled() { return false; }
    virtual void SetStatistics(const ras::RAS_STATS64& stats) { (void)stats; }
    // Tray balloon.
    virtual void ShowBalloonTip(const QString& message, const QString& title, BalloonIcon icon, int timeoutMs)
    {
        (void)message;
        (void)title;
        (void)icon;
        (void)timeoutMs;
    }
    // Disconnect found no connection online (none, or only LAN-only lines, which are not
    // connections): the status says so, rather than the click passing as a success.
    virtual void ShowNothingOnline() {}
    // The limit warning dialog: show modeless, bring to front, give focus.
    virtual void ShowLimitWarning() {}
    // The current text of the options dialog's ticker field.
    virtual QString TransferTickerFieldText();
};

MonitorUi& monitorUi();
void SetMonitorUi(MonitorUi* ui); // null restores the default

} // namespace nettal
