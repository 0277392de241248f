#include "monitor/poll.h"

#include "app/core/error_report.h"
#include "monitor/limits.h"
#include "monitor/monitor_ui.h"
#include "monitor/periodic_reset.h"
#include "monitor/ras_layer.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/transfer_accounting.h"

#include <limits>
#include <optional>
#include <vector>

namespace nettal {

namespace {

// The connection whose counters stand in MonitorState after the last online poll, and those
// counters. A fold forgets it.
struct StandingConnection {
    ras::HRASCONN id = 0;
    std::uint64_t sent = 0;
    std::uint64_t rcvd = 0;
    std::uint64_t duration = 0;
};
StandingConnection standing;

bool pollRunning = false;

std::int64_t counterValue(std::uint64_t value)
{
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        raiseOverflow();
    return static_cast<std::int64_t>(value);
}

// Another connection, or the same one counting from zero again: the counters in
// MonitorState no longer belong to it.
bool replacesStanding(ras::HRASCONN id, const ras::RAS_STATS64& stats)
{
    if (standing.id == 0)
        return false;
    return id != standing.id || stats.dwBytesXmited < standing.sent || stats.dwBytesRcved < standing.rcvd
        || stats.dwConnectDuration < standing.duration;
}

enum class PositionState { Unknown, Connected, NotConnected };

struct Position {
    ras::HRASCONN id = 0;
    PositionState state = PositionState::Unknown;
    std::optional<ras::RAS_STATS64> stats;
    QString failedOperation;
    std::int32_t failedCode = 0;
};

} // namespace

void ResetPollState()
{
    standing = {};
    pollRunning = false;
}

void timUpdateStats_Timer()
{
    Guarded("timUpdateStats_Timer", [&] {
        // A tick while the previous poll waits in a message box: skip it, so boxes never stack.
        if (pollRunning)
            return;
        pollRunning = true;
        struct Release {
            ~Release() { pollRunning = false; }
        } release;
        UpdateStats();
    });
}

// The pass asks every status first, so it knows whether any connection is connected before
// it handles one: a dialling connection beside a connected one must not fold the connected
// one's counters (the next poll would count them again). The counters of the last connected
// connection stand at the end of the pass; only when that one is another connection than
// the one standing after the previous pass (or the same one counting from zero again) are
// the standing counters folded, once, before any counters of this pass are taken.
bool UpdateStats()
{
    bool result = false;
    Guarded("UpdateStats", [&] {
        MonitorStateRecord& m = MonitorState;
        m.ConnectionActive = false;
        QString failedOperation;
        std::int32_t failedCode = 0;

        std::int32_t bufferSize = 0;
        std::int32_t count = 0;
        const std::int32_t enumResult = InitRas(bufferSize, count);
        if (enumResult != 0) {
            failedOperation = QStringLiteral("RasEnumConnections");
            failedCode = enumResult;
        } else if (count == 0) {
            HandleOffline();
        } else {
            std::vector<Position> positions(static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < positions.size(); ++i) {
                Position& p = positions[i];
                p.id = RasConnections.at(i).hrasconn;
                ras::RASCONNSTATUSA status{};
                status.dwSize = sizeof status;
                if (const ras::DWORD rc = ras::RasGetConnectStatusA(p.id, &status); rc != 0) {
                    p.failedOperation = QStringLiteral("RasGetConnectStatus");
                    p.failedCode = static_cast<std::int32_t>(rc);
                    continue;
                }
                p.state = status.rasconnstate == ras::RASCS_Connected ? PositionState::Connected
                                                                       : PositionState::NotConnected;
            }
            bool anyConnected = false;
            bool allAnswered = true;
            const Position* last = nullptr;
            for (Position& p : positions) {
                allAnswered = allAnswered && p.state != PositionState::Unknown;
                if (p.state != PositionState::Connected)
                    continue;
                anyConnected = true;
                ras::RAS_STATS64 stats{};
                stats.dwSize = sizeof stats;
                if (const ras::DWORD rc = ras::RasGetConnectionStatistics(p.id, &stats); rc != 0) {
                    p.failedOperation = QStringLiteral("RasGetConnectionStatistics");
                    p.failedCode = static_cast<std::int32_t>(rc);
                    continue;
                }
                p.stats = stats;
                last = &p;
            }

            if (last && replacesStanding(last->id, *last->stats))
                ResetTransfers(false);

            for (std::size_t i = 0; i < positions.size(); ++i) {
                const Position& p = positions[i];
                if (p.stats) {
                    result = HandleOnline(static_cast<std::int32_t>(i), *p.stats);
                } else if (p.state == PositionState::NotConnected) {
                    // Fold only when nothing is (or may be) connected in this pass.
                    if (anyConnected || !allAnswered)
                        monitorUi().UpdateGUI();
                    else
                        HandleOffline();
                }
            }
            if (last)
                standing = {last->id, last->stats->dwBytesXmited, last->stats->dwBytesRcved,
                            last->stats->dwConnectDuration};
            for (const Position& p : positions)
                if (!p.failedOperation.isEmpty()) {
                    failedOperation = p.failedOperation;
                    failedCode = p.failedCode;
                }
        }

        if (!failedOperation.isEmpty()) {
            ShowRasErrorMessage(failedOperation, failedCode);
            monitorUi().ToggleMonitoringActive(false);
        }
    });
    return result;
}

bool HandleOnline(std::int32_t index, const ras::RAS_STATS64& stats)
{
    return Guarded("HandleOnline", [&] {
        MonitorStateRecord& m = MonitorState;
        MonitorUi& ui = monitorUi();
        m.ConnectionActive = true;
        ui.SetActiveConnection(index);
        if (ui.StatisticsSectionEnabled())
            ui.SetStatistics(stats);
        m.BytesRcvdCurrent = counterValue(stats.dwBytesRcved);
        m.BytesSentCurrent = counterValue(stats.dwBytesXmited);
        m.DurationCurrent = counterValue(stats.dwConnectDuration);

        if (Settings.LogIPAddress != 0 && m.FirstPoll)
            m.IPAddress = ui.ObtainIP(m.HostName);

        bool ask = false;
        if (m.FirstPoll) {
            ask = !m.DialedHere && (m.BytesRcvdCurrent > 0 || m.BytesSentCurrent > 0 || m.DurationCurrent > 0);
            m.TickerLast = m.BytesRcvdTotal + m.BytesSentTotal;
            m.FirstPoll = false;
        }
        m.DialedHere = false;

        if (ask) {
            std::int64_t sum = 0;
            if (__builtin_add_overflow(m.BytesSentCurrent, m.BytesRcvdCurrent, &sum))
                raiseOverflow();
            const QStringList lines{
                QStringLiteral("Monitoring has been started and an active connection with transfer has been detected."),
                QString(),
                QStringLiteral("If you have already monitored this online-session with Nettal then"),
                QStringLiteral("this may result in an unwanted offset of the recorded transfer."),
                QString(),
                QStringLiteral("Do you want to use (record) the this online-session (") + QString::number(sum)
                    + QStringLiteral(" bytes)?"),
                QStringLiteral("(Press NO if you restarted Nettal.)"),
            };
            MessageBoxes* boxes = platform().messageBoxes;
            if (boxes && boxes->show(lines, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::No) {
                m.BytesRcvdOffset = m.BytesRcvdCurrent;
                m.BytesSentOffset = m.BytesSentCurrent;
                m.DurationOffset = m.DurationCurrent;
            }
        }

        CheckReset();
        CheckLimits();
        ui.UpdateGUI();
    });
}

bool HandleOffline()
{
    Guarded("HandleOffline", [&] {
        ResetTransfers(false);
        standing = {};
        monitorUi().UpdateGUI();
    });
    return true;
}

} // namespace nettal
