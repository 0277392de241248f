/*
 * Declares the MonitorUi overrides through which monitoring reaches the tray icon, the windows,
 * the statistics figures and the status service; the class holds no state of its own and looks
 * each target up when called.
 */
#pragma once

#include "monitor/monitor_ui.h"

namespace nettal {

// Forwards the engine's calls to the windows.
class AppMonitorUi final : public MonitorUi {
public:
    void SetActiveConnection(int index) override;
    void UpdateGUI() override;
    void ToggleMonitoringActive(bool switchOn) override;
    bool StatisticsSectionEnabled() override;
    void SetStatistics(const ras::RAS_STATS64& stats) override;
    void ShowBalloonTip(const QString& message, const QString& title, BalloonIcon icon, int timeoutMs) override;
    void ShowLimitWarning() override;
    void ShowNothingOnline() override;
    QString TransferTickerFieldText() override;
};

} // namespace nettal
