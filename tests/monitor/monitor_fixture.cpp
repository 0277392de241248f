/*
 * Logs the engine's requests to its window as text in one ordered list, keeping statistics and
 * balloons whole as well, and prepares the store, back end and window for a test. Switching
 * monitoring off through the recorder also changes the store, so the engine meets the effect at
 * its next look.
 */
#include "monitor_fixture.h"

#include "monitor/poll.h"
#include "monitor/ras_layer.h"
#include "monitor/remote_access_state.h"
#include "store/monitor_state.h"
#include "store/store_state.h"

namespace nettal::test {

void RecordingMonitorUi::SetActiveConnection(int index)
{
    calls << QStringLiteral("SetActiveConnection(%1)").arg(index);
    shown = index;
}

void RecordingMonitorUi::UpdateGUI() { calls << QStringLiteral("UpdateGUI"); }

void RecordingMonitorUi::ToggleMonitoringActive(bool switchOn)
{
    calls << (switchOn ? QStringLiteral("ToggleMonitoringActive(true)")
                       : QStringLiteral("ToggleMonitoringActive(false)"));
    store().MonitorState.MonitoringActive = switchOn;
    // Switching on leaves the connection flag as it is.
    if (!switchOn)
        store().MonitorState.ConnectionActive = false;
}

void RecordingMonitorUi::SetStatistics(const ras::RAS_STATS64& stats)
{
    calls << QStringLiteral("SetStatistics");
    statistics.push_back(stats);
}

void RecordingMonitorUi::ShowBalloonTip(const QString& message, const QString& title, BalloonIcon icon, int timeoutMs)
{
    calls << QStringLiteral("ShowBalloonTip");
    balloons.push_back({message, title, icon, timeoutMs});
}

void MonitorFixture::SetUp()
{
    StoreFixture::SetUp();
    backend = &InstallScriptedBackend();
    SetMonitorUi(&ui);
    // Two blank entries replace whatever the shared list held before.
    remoteAccess().RasConnections.assign(2, ras::RASCONNA{});
    store().MonitorState.MonitoringActive = true;
}

void MonitorFixture::poll() { timUpdateStats_Timer(); }

} // namespace nettal::test
