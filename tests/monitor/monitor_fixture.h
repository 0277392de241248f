#pragma once

#include "monitor/monitor_ui.h"
#include "support/monitor/scripted_backend.h"
#include "support/store/store_fixture.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace nettal::test {

// Records what the engine asks of the windows. ToggleMonitoringActive(false) behaves like the
// main window's once confirmed: monitoring and the connection flag go off.
class RecordingMonitorUi final : public MonitorUi {
public:
    struct Balloon {
        QString message;
        QString title;
        BalloonIcon icon;
        int timeoutMs;
    };

    void SetActiveConnection(int index) override;
    void UpdateGUI() override;
    void ToggleMonitoringActive(bool switchOn) override;
    bool StatisticsSectionEnabled() override { return statisticsEnabled; }
    void SetStatistics(const ras::RAS_STATS64& stats) override;
    void ShowBalloonTip(const QString& message, const QString& title, BalloonIcon icon, int timeoutMs) override;
    void ShowLimitWarning() override { calls << QStringLiteral("ShowLimitWarning"); }
    void ShowNothingOnline() override { calls << QStringLiteral("ShowNothingOnline"); }
    QString TransferTickerFieldText() override { return tickerFieldText; }

    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }

    QStringList calls;
    std::vector<Balloon> balloons;
    std::vector<ras::RAS_STATS64> statistics;
    int shown = -1; // the connection's index the window shows, as last set
    bool statisticsEnabled = false;
    QString tickerFieldText = QStringLiteral("100");
};

// A program folder with the real settings file, the fake platform, a scripted back end and
// a recording window seam; the poll forgets its connection.
class MonitorFixture : public StoreFixture {
protected:
    void SetUp() override;

    // One tick of the poll timer.
    void poll();

    ScriptedBackend* backend = nullptr;
    RecordingMonitorUi ui;
};

} // namespace nettal::test
