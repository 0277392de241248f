#include "monitor/poll.h"

#include "app/core/error_report.h"
#include "app/core/texts.h"
#include "monitor/limits.h"
#include "monitor/mdl_obtain_ip.h"
#include "monitor/monitor_ui.h"
#include "monitor/periodic_reset.h"
#include "monitor/ras_layer.h"
#include "monitor/ras/ras_error_codes.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/transfer_accounting.h"

#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace nettal {

// Accounting by increments. Every connection the poll has seen connected is remembered by its
// identity with its counters at the last poll and the part of them counted since the last
// reset. Each pass adds to the totals what every connected connection carried since it was
// last polled, once, before any connection is handled; a connection seen for the first time
// counts from zero (all its counters), except at the first online poll of the run, where the
// question decides for every connection up at that poll.
//
// MonitorState keeps its meaning for the windows and the store: Current holds the counters
// of the connection handled last (the one the main window shows), Offset the part of them
// that is not counted (kept out by the question, or carried before a reset), and Total all
// the rest of what was counted, so Total + Current - Offset is always the counted total.

namespace {

struct Counters {
    std::uint64_t sent = 0;
    std::uint64_t rcvd = 0;
    std::uint64_t duration = 0;
};

Counters countersOf(const ras::RAS_STATS64& stats)
{
    return {stats.dwBytesXmited, stats.dwBytesRcved, stats.dwConnectDuration};
}

bool anyBelow(const Counters& now, const Counters& before)
{
    return now.sent < before.sent || now.rcvd < before.rcvd || now.duration < before.duration;
}

struct Tracked {
    Counters last; // as polled last
    Counters counted; // the part of last that is in the totals
};
std::map<ras::HRASCONN, Tracked> tracked;
unsigned long long resetsSeen = 0;

enum class PositionState { Unknown, Connected, NotConnected };

struct Position {
    ras::HRASCONN id = 0;
    PositionState state = PositionState::Unknown;
    std::optional<ras::RAS_STATS64> stats;
    QString failedOperation;
    std::int32_t failedCode = 0;
};

// The running pass: HandleOnline finds its connection here by position.
std::vector<Position> pass;
Fixed64 tickerBeforePass; // received plus sent total before the pass counted anything

bool pollRunning = false;

std::int64_t counterValue(std::uint64_t value)
{
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        raiseOverflow();
    return static_cast<std::int64_t>(value);
}

Fixed64 fixed(std::uint64_t value) { return Fixed64::fromInt(counterValue(value)); }

// A reset cleared the totals: nothing counted before it stays counted for any connection.
void noticeResets()
{
    if (TransferResetCount() == resetsSeen)
        return;
    resetsSeen = TransferResetCount();
    for (auto& entry : tracked)
        entry.second.counted = {};
}

// Moves everything counted into the totals, so no connection stands in Current.
void foldStanding()
{
    noticeResets();
    ResetTransfers(false);
}

void addToTotals(const Counters& c)
{
    MonitorStateRecord& m = MonitorState;
    m.BytesSentTotal += fixed(c.sent);
    m.BytesRcvdTotal += fixed(c.rcvd);
    m.DurationTotal += fixed(c.duration);
}

void removeFromTotals(const Counters& c)
{
    MonitorStateRecord& m = MonitorState;
    m.BytesSentTotal -= fixed(c.sent);
    m.BytesRcvdTotal -= fixed(c.rcvd);
    m.DurationTotal -= fixed(c.duration);
}

// Adds what each connected connection of the pass carried since it was last polled.
void countPass()
{
    noticeResets();
    tickerBeforePass = MonitorState.RecordedRcvd() + MonitorState.RecordedSent();
    for (const Position& p : pass) {
        if (!p.stats)
            continue;
        const Counters now = countersOf(*p.stats);
        Tracked& t = tracked[p.id];
        // Counters below the last poll: the connection counts from zero again.
        if (anyBelow(now, t.last))
            t = Tracked{};
        const Counters increment{now.sent - t.last.sent, now.rcvd - t.last.rcvd, now.duration - t.last.duration};
        addToTotals(increment);
        t.counted = {t.counted.sent + increment.sent, t.counted.rcvd + increment.rcvd,
                     t.counted.duration + increment.duration};
        t.last = now;
    }
}

// Forgets the connections that the enumeration shows ended; one whose state is unknown may
// still be up and is kept.
void forgetEnded()
{
    std::erase_if(tracked, [](const auto& entry) {
        for (const Position& p : pass)
            if (p.id == entry.first)
                return p.state == PositionState::NotConnected;
        return true;
    });
}

// Lets the connection stand in Current and Offset, its counted part out of Total.
void standAs(ras::HRASCONN id, const ras::RAS_STATS64& stats)
{
    MonitorStateRecord& m = MonitorState;
    foldStanding();
    const auto found = tracked.find(id);
    const Counters counted = found != tracked.end() ? found->second.counted : Counters{};
    m.BytesRcvdCurrent = counterValue(stats.dwBytesRcved);
    m.BytesSentCurrent = counterValue(stats.dwBytesXmited);
    m.DurationCurrent = counterValue(stats.dwConnectDuration);
    m.BytesRcvdOffset = m.BytesRcvdCurrent - counterValue(counted.rcvd);
    m.BytesSentOffset = m.BytesSentCurrent - counterValue(counted.sent);
    m.DurationOffset = m.DurationCurrent - counterValue(counted.duration);
    removeFromTotals(counted);
}

// The user declined: what the connections of this pass carried so far is not counted.
void excludePass(ras::HRASCONN standing, const ras::RAS_STATS64& stats)
{
    foldStanding();
    for (const Position& p : pass) {
        if (!p.stats)
            continue;
        Tracked& t = tracked[p.id];
        removeFromTotals(t.counted);
        t.counted = {};
    }
    standAs(standing, stats);
}

// The connection table as this pass enumerated it; a hang-up inside the pass enumerates again.
bool tableUnchanged()
{
    for (std::size_t i = 0; i < pass.size(); ++i)
        if (i >= RasConnections.size() || RasConnections[i].hrasconn != pass[i].id)
            return false;
    return true;
}

struct PassEnd {
    ~PassEnd() { pass.clear(); }
};

} // namespace

void ResetPollState()
{
    tracked.clear();
    pass.clear();
    resetsSeen = TransferResetCount();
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
        // The pass counts at its start; a box it shows may hold it up for any time.
        const std::int64_t countedAtMs = platform().clock->monotonicMs();
        UpdateStats();
        UpdateCrashJournal(countedAtMs);
    });
}

// The pass asks every status and every connected connection's statistics first and counts
// them, so it knows whether any connection is connected before it handles one: a dialling
// connection beside a connected one must not fold the connected one's counters. Then every
// connection is handled in order; once a hang-up (a limit) has ended the lines or enumerated
// the table again, the rest of the pass is left out, its connections counted already.
bool UpdateStats()
{
    bool result = false;
    Guarded("UpdateStats", [&] {
        MonitorStateRecord& m = MonitorState;
        m.ConnectionActive = false;
        QString failedOperation;
        std::int32_t failedCode = 0;
        PassEnd passEnd;
        pass.clear();

        std::int32_t bufferSize = 0;
        std::int32_t count = 0;
        const std::int32_t enumResult = InitRas(bufferSize, count);
        if (enumResult != 0) {
            failedOperation = QStringLiteral("RasEnumConnections");
            failedCode = enumResult;
        } else if (count == 0) {
            tracked.clear();
            HandleOffline();
        } else {
            pass.resize(static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < pass.size(); ++i) {
                Position& p = pass[i];
                p.id = RasConnections.at(i).hrasconn;
                ras::RASCONNSTATUSA status{};
                status.dwSize = sizeof status;
                if (const ras::DWORD rc = ras::RasGetConnectStatusA(p.id, &status); rc != 0) {
                    // Gone since the enumeration (an adapter unplugged): it hung up, no failure.
                    if (rc == ras::ERROR_INVALID_PORT_HANDLE) {
                        p.state = PositionState::NotConnected;
                        continue;
                    }
                    p.failedOperation = QStringLiteral("RasGetConnectStatus");
                    p.failedCode = static_cast<std::int32_t>(rc);
                    continue;
                }
                p.state = status.rasconnstate == ras::RASCS_Connected ? PositionState::Connected
                                                                      : PositionState::NotConnected;
            }
            for (Position& p : pass) {
                if (p.state != PositionState::Connected)
                    continue;
                ras::RAS_STATS64 stats{};
                stats.dwSize = sizeof stats;
                if (const ras::DWORD rc = ras::RasGetConnectionStatistics(p.id, &stats); rc != 0) {
                    if (rc == ras::ERROR_INVALID_PORT_HANDLE) {
                        p.state = PositionState::NotConnected; // gone between the list and the read
                        continue;
                    }
                    p.failedOperation = QStringLiteral("RasGetConnectionStatistics");
                    p.failedCode = static_cast<std::int32_t>(rc);
                    continue;
                }
                p.stats = stats;
            }
            bool anyConnected = false;
            bool allAnswered = true;
            for (const Position& p : pass) {
                allAnswered = allAnswered && p.state != PositionState::Unknown;
                anyConnected = anyConnected || p.state == PositionState::Connected;
            }
            forgetEnded();
            countPass();

            for (std::size_t i = 0; i < pass.size() && tableUnchanged(); ++i) {
                const Position& p = pass[i];
                if (p.stats) {
                    result = HandleOnline(static_cast<std::int32_t>(i), *p.stats);
                    // A hang-up (a limit) ended the lines: the rest of the pass would show
                    // connections that are gone.
                    if (!m.ConnectionActive)
                        break;
                } else if (p.state == PositionState::NotConnected) {
                    // Fold only when nothing is (or may be) connected in this pass.
                    if (anyConnected || !allAnswered)
                        monitorUi().UpdateGUI();
                    else
                        HandleOffline();
                }
            }
            for (const Position& p : pass)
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
        const bool inPass = index >= 0 && static_cast<std::size_t>(index) < pass.size();
        const ras::HRASCONN id = inPass ? pass[static_cast<std::size_t>(index)].id : 0;
        m.ConnectionActive = true;
        ui.SetActiveConnection(index);
        if (ui.StatisticsSectionEnabled())
            ui.SetStatistics(stats);
        standAs(id, stats);

        if (Settings.LogIPAddress != 0 && m.FirstPoll)
            m.IPAddress = ObtainIP(m.HostName);

        // The question covers every connection up at the first online poll.
        bool ask = false;
        std::int64_t sum = 0;
        if (m.FirstPoll) {
            for (const Position& p : pass) {
                if (!p.stats)
                    continue;
                const Counters c = countersOf(*p.stats);
                ask = ask || c.sent > 0 || c.rcvd > 0 || c.duration > 0;
                if (__builtin_add_overflow(sum, counterValue(c.sent), &sum)
                    || __builtin_add_overflow(sum, counterValue(c.rcvd), &sum))
                    raiseOverflow();
            }
            ask = ask && !m.DialedHere;
            m.TickerLast = tickerBeforePass;
            m.FirstPoll = false;
        }
        m.DialedHere = false;

        if (ask) {
            const QStringList lines{
                MonitorText::tr(
                    "Monitoring has been started and an active connection with transfer has been detected."),
                QString(),
                MonitorText::tr("If you have already monitored this online-session with Nettal then"),
                MonitorText::tr("this may result in an unwanted offset of the recorded transfer."),
                QString(),
                MonitorText::tr("Do you want to use (record) the this online-session (%1 bytes)?")
                    .arg(QString::number(sum)),
                MonitorText::tr("(Press NO if you restarted Nettal.)"),
            };
            MessageBoxes* boxes = platform().messageBoxes;
            if (boxes && boxes->show(lines, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::No)
                excludePass(id, stats);
        }

        CheckReset();
        CheckLimits();
        ui.UpdateGUI();
    });
}

bool HandleOffline()
{
    Guarded("HandleOffline", [&] {
        foldStanding();
        monitorUi().UpdateGUI();
    });
    return true;
}

} // namespace nettal
