#include "monitor/poll.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "monitor/backends/backend.h"
#include "monitor/limits.h"
#include "monitor/monitor_ui.h"
#include "monitor/obtain_ip.h"
#include "monitor/periodic_reset.h"
#include "monitor/ras/ras_error_codes.h"
#include "monitor/ras_layer.h"
#include "monitor/remote_access_state.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"
#include "store/transfer_accounting.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nettal {

// Accounting by increments. Every connection the poll has seen connected is remembered by its
// identity (the back end's id, which changes with the start moment, the interface or the
// service's connection object) with its counters at the last poll and the part of them counted
// since the last reset. Each pass adds to the totals what every connected connection carried
// since it was last polled, once, before any connection is handled; a connection seen for the
// first time counts from zero (all its counters). Online time is the time at least one counted
// connection was up: each connection's duration grew up to this poll, so the pass adds the
// largest of their increments, not their sum. The increments come from the monotonic clock
// wherever it can tell, as a back end whose duration follows the wall clock jumps, falls or
// stands at zero with a clock step: a connection polled at the last pass was up since then and
// adds that time, whatever its duration did. One that was not polled at the last pass adds
// what its duration grew (all the time since it was polled last when its duration fell while
// its bytes did not: the same connection, its clock stepped back), no more than the time since
// the last counted pass.
//
// A connection missing from polls (an enumeration that missed it, a default route replaced, a
// link briefly down) is remembered for the rest of the run, the missing ones up to a bound, and
// continues from its last figures when it comes back with byte counters that did not fall: what
// was counted, or kept out by the first-poll question, is never counted again.
//
// The first online poll of a run decides, connection by connection, what was carried before
// monitoring began: a connection this program dialled counts from its start; one whose back
// end counts from the connection's start is part of the question; for any other the back end
// cannot say what it carried before, so counting starts at this poll.
//
// MonitorState keeps its meaning for the windows and the store: Current holds the counters
// of the connection handled last (the one the main window shows), Offset the part of them
// that is not counted (kept out by the question, carried before a reset, or time another
// connection was up too), and Total all the rest of what was counted, so Total + Current -
// Offset is always the counted total.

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

// Byte counters below the last poll: a new connection under the same identity. A duration
// that fell alone is a clock step, not a new connection.
bool bytesBelow(const Counters& now, const Counters& before)
{
    return now.sent < before.sent || now.rcvd < before.rcvd;
}

struct Tracked {
    Counters last; // as polled last
    Counters counted; // the part of last that is in the totals (of the duration: its own part)
    int missedPolls = 0; // polls in a row that did not find it connected
    std::int64_t polledAtMs = 0; // the monotonic moment of the last pass that counted it
};
// Connections missing from the poll kept at most, the longest missing forgotten first.
constexpr std::size_t MissingKeptAtMost = 256;

enum class PositionState { Unknown, Connected, NotConnected };

struct Position {
    ras::HRASCONN id = 0;
    QString entryName;
    PositionState state = PositionState::Unknown;
    std::optional<ras::RAS_STATS64> stats;
    QString failedOperation;
    std::int32_t failedCode = 0;
    bool questioned = false; // counted from its start, unless the first-poll question says No
    std::uint64_t durationStep = 0; // its own duration increment of this pass
};

// What the poll keeps between passes.
struct PollState {
    std::map<ras::HRASCONN, Tracked> tracked;
    // Connections this program dialled since the last online poll: they count from their start.
    // While a dial runs (polls go on meanwhile) its entry stands for the connection to come.
    std::set<ras::HRASCONN> dialledHere;
    QString diallingEntry;
    // The monotonic moment up to which online time is counted: the last pass with a connection.
    std::optional<std::int64_t> onlineCountedUntilMs;
    unsigned long long resetsSeen = 0;
    // The running pass: HandleOnline finds its connection here by position.
    std::vector<Position> pass;
    Fixed64 tickerBeforePass; // received plus sent total before the pass counted anything
    bool pollRunning = false;
};
PollState& poll() { return remoteAccess().internals.get<PollState>(); }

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
    if (TransferResetCount() == poll().resetsSeen)
        return;
    poll().resetsSeen = TransferResetCount();
    for (auto& entry : poll().tracked)
        entry.second.counted = {};
}

// Moves everything counted into the totals, so no connection stands in Current.
void foldStanding()
{
    noticeResets();
    ResetTransfers(false);
}

void removeFromTotals(const Counters& c)
{
    MonitorStateRecord& m = store().MonitorState;
    m.BytesSentTotal -= fixed(c.sent);
    m.BytesRcvdTotal -= fixed(c.rcvd);
    m.DurationTotal -= fixed(c.duration);
}

// True when the back end's counters of the connection run from its start.
bool countsFromStart(ras::HRASCONN id)
{
    RemoteAccessBackend* backend = GetRemoteAccessBackend();
    return backend && backend->countsFromConnectionStart(id);
}

std::int64_t monotonicNowMs()
{
    if (const Clock* clock = platform().clock)
        return clock->monotonicMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Adds what each connected connection of the pass carried since it was last polled, and the
// online time since the last poll once.
void countPass()
{
    MonitorStateRecord& m = store().MonitorState;
    noticeResets();
    poll().tickerBeforePass = m.RecordedRcvd() + m.RecordedSent();
    const std::int64_t now = monotonicNowMs();
    // A connection not polled at the last pass (new, back from a miss, counting again) may claim
    // time before that pass, which is counted already.
    const std::uint64_t sinceCounted = poll().onlineCountedUntilMs && now > *poll().onlineCountedUntilMs
        ? static_cast<std::uint64_t>(now - *poll().onlineCountedUntilMs)
        : 0;
    std::uint64_t onlineStep = 0;
    bool anyConnected = false;
    for (Position& p : poll().pass) {
        if (!p.stats)
            continue;
        anyConnected = true;
        const Counters polled = countersOf(*p.stats);
        const bool seenBefore = poll().tracked.contains(p.id);
        Tracked& t = poll().tracked[p.id];
        bool continuing = seenBefore && t.missedPolls == 0;
        t.missedPolls = 0;
        const std::int64_t lastPolledAtMs = t.polledAtMs;
        t.polledAtMs = now;
        if (bytesBelow(polled, t.last)) {
            t = Tracked{};
            t.polledAtMs = now;
            continuing = false;
        }
        const bool ours = poll().dialledHere.contains(p.id)
            || (!poll().diallingEntry.isEmpty() && p.entryName == poll().diallingEntry);
        if (m.FirstPoll && !seenBefore && !ours) {
            if (!countsFromStart(p.id)) {
                t.last = polled; // what it carried so far is unknown: counting starts here
                continue;
            }
            p.questioned = true;
        }
        // A duration below the last poll with bytes that did not fall: the same connection, up
        // since that poll, its duration stepped back with the wall clock.
        const std::uint64_t sincePolled = now > lastPolledAtMs ? static_cast<std::uint64_t>(now - lastPolledAtMs) : 0;
        Counters increment{polled.sent - t.last.sent, polled.rcvd - t.last.rcvd,
                           polled.duration >= t.last.duration ? polled.duration - t.last.duration : sincePolled};
        if (continuing)
            increment.duration = sincePolled;
        else if (poll().onlineCountedUntilMs)
            increment.duration = std::min(increment.duration, sinceCounted);
        m.BytesSentTotal += fixed(increment.sent);
        m.BytesRcvdTotal += fixed(increment.rcvd);
        t.counted = {t.counted.sent + increment.sent, t.counted.rcvd + increment.rcvd,
                     t.counted.duration + increment.duration};
        t.last = polled;
        p.durationStep = increment.duration;
        onlineStep = std::max(onlineStep, increment.duration);
    }
    m.DurationTotal += fixed(onlineStep);
    if (anyConnected)
        poll().onlineCountedUntilMs = now;
}

// Adds the last bytes of the connections the back end saw end since the last pass (a link
// deleted or set down between two polls), from their final counters; no online time, which
// ran at most up to the moment no poll saw.
void countEnded()
{
    RemoteAccessBackend* backend = GetRemoteAccessBackend();
    if (!backend)
        return;
    MonitorStateRecord& m = store().MonitorState;
    noticeResets();
    for (const EndedConnection& ended : backend->takeEndedConnections()) {
        const auto found = poll().tracked.find(ended.id);
        const bool inPass = std::any_of(poll().pass.begin(), poll().pass.end(),
                                        [&](const Position& p) { return p.id == ended.id && p.stats; });
        // Never polled (nothing of it was counted, or the first-poll question is to come), or
        // counted in this pass already.
        if (found == poll().tracked.end() || inPass)
            continue;
        Tracked& t = found->second;
        const Counters final{ended.counters.bytesSent, ended.counters.bytesRcvd, t.last.duration};
        if (bytesBelow(final, t.last))
            continue;
        const Counters increment{final.sent - t.last.sent, final.rcvd - t.last.rcvd, 0};
        m.BytesSentTotal += fixed(increment.sent);
        m.BytesRcvdTotal += fixed(increment.rcvd);
        t.counted.sent += increment.sent;
        t.counted.rcvd += increment.rcvd;
        t.last = final;
    }
}

// Counts a miss for the connections missing from this pass (not listed, or listed as not
// connected); one whose state is unknown may still be up. Beyond the bound, the connections
// missing the longest are forgotten.
void noteMissing()
{
    std::vector<std::pair<std::int64_t, ras::HRASCONN>> missing;
    for (auto& [id, t] : poll().tracked) {
        // Compared through a copy: clang 14 (the fuzz build) cannot capture a structured binding.
        const auto handle = id;
        const auto position =
            std::find_if(poll().pass.begin(), poll().pass.end(), [&](const Position& p) { return p.id == handle; });
        if (position == poll().pass.end() || position->state == PositionState::NotConnected)
            ++t.missedPolls;
        if (t.missedPolls > 0)
            missing.emplace_back(t.polledAtMs, id);
    }
    if (missing.size() <= MissingKeptAtMost)
        return;
    std::sort(missing.begin(), missing.end());
    for (std::size_t i = 0; i < missing.size() - MissingKeptAtMost; ++i)
        poll().tracked.erase(missing[i].second);
}

// Lets the connection stand in Current and Offset, its counted part out of Total.
void standAs(ras::HRASCONN id, const ras::RAS_STATS64& stats)
{
    MonitorStateRecord& m = store().MonitorState;
    foldStanding();
    const auto found = poll().tracked.find(id);
    const Counters counted = found != poll().tracked.end() ? found->second.counted : Counters{};
    m.BytesRcvdCurrent = counterValue(stats.dwBytesRcved);
    m.BytesSentCurrent = counterValue(stats.dwBytesXmited);
    m.DurationCurrent = counterValue(stats.dwConnectDuration);
    m.BytesRcvdOffset = m.BytesRcvdCurrent - counterValue(counted.rcvd);
    m.BytesSentOffset = m.BytesSentCurrent - counterValue(counted.sent);
    m.DurationOffset = m.DurationCurrent - counterValue(counted.duration);
    removeFromTotals(counted);
}

// The user declined: what the questioned connections carried so far is not counted, nor the
// online time only they account for.
void excludeQuestioned(ras::HRASCONN standing, const ras::RAS_STATS64& stats)
{
    MonitorStateRecord& m = store().MonitorState;
    foldStanding();
    std::uint64_t onlineStep = 0;
    std::uint64_t keptStep = 0;
    for (const Position& p : poll().pass) {
        if (!p.stats)
            continue;
        onlineStep = std::max(onlineStep, p.durationStep);
        if (!p.questioned) {
            keptStep = std::max(keptStep, p.durationStep);
            continue;
        }
        Tracked& t = poll().tracked[p.id];
        m.BytesSentTotal -= fixed(t.counted.sent);
        m.BytesRcvdTotal -= fixed(t.counted.rcvd);
        t.counted = {};
    }
    m.DurationTotal -= fixed(onlineStep - keptStep);
    standAs(standing, stats);
}

// The connection table as this pass enumerated it; a hang-up inside the pass enumerates again.
bool tableUnchanged()
{
    for (std::size_t i = 0; i < poll().pass.size(); ++i)
        if (i >= remoteAccess().RasConnections.size() || remoteAccess().RasConnections[i].hrasconn != poll().pass[i].id)
            return false;
    return true;
}

struct PassEnd {
    ~PassEnd() { poll().pass.clear(); }
};

} // namespace

void NoteDialling(const QString& entryName) { poll().diallingEntry = entryName; }

void NoteDialledHere(ras::HRASCONN id)
{
    poll().diallingEntry.clear();
    if (id != 0)
        poll().dialledHere.insert(id);
}

void ResetPollState()
{
    poll().tracked.clear();
    poll().dialledHere.clear();
    poll().diallingEntry.clear();
    poll().onlineCountedUntilMs.reset();
    poll().pass.clear();
    poll().resetsSeen = TransferResetCount();
    poll().pollRunning = false;
}

void timUpdateStats_Timer()
{
    Guarded("timUpdateStats_Timer", [&] {
        // A tick while the previous poll waits in a message box: skip it, so boxes never stack.
        if (poll().pollRunning)
            return;
        poll().pollRunning = true;
        struct Release {
            ~Release() { poll().pollRunning = false; }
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
        MonitorStateRecord& m = store().MonitorState;
        m.ConnectionActive = false;
        QString failedOperation;
        std::int32_t failedCode = 0;
        PassEnd passEnd;
        poll().pass.clear();

        std::int32_t bufferSize = 0;
        std::int32_t count = 0;
        const std::int32_t enumResult = InitRas(bufferSize, count);
        if (enumResult != 0) {
            failedOperation = QStringLiteral("RasEnumConnections");
            failedCode = enumResult;
        } else if (count == 0) {
            noteMissing();
            countEnded();
            HandleOffline();
        } else {
            poll().pass.resize(static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < poll().pass.size(); ++i) {
                Position& p = poll().pass[i];
                p.id = remoteAccess().RasConnections.at(i).hrasconn;
                const char* entry = remoteAccess().RasConnections[i].szEntryName;
                p.entryName = QString::fromLocal8Bit(
                    entry, static_cast<qsizetype>(strnlen(entry, sizeof remoteAccess().RasConnections[i].szEntryName)));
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
            for (Position& p : poll().pass) {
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
            for (const Position& p : poll().pass) {
                allAnswered = allAnswered && p.state != PositionState::Unknown;
                anyConnected = anyConnected || p.state == PositionState::Connected;
            }
            noteMissing();
            countPass();
            countEnded();

            for (std::size_t i = 0; i < poll().pass.size() && tableUnchanged(); ++i) {
                const Position& p = poll().pass[i];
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
            for (const Position& p : poll().pass)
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
        MonitorStateRecord& m = store().MonitorState;
        MonitorUi& ui = monitorUi();
        const bool inPass = index >= 0 && static_cast<std::size_t>(index) < poll().pass.size();
        const ras::HRASCONN id = inPass ? poll().pass[static_cast<std::size_t>(index)].id : 0;
        m.ConnectionActive = true;
        ui.SetActiveConnection(index);
        if (ui.StatisticsSectionEnabled())
            ui.SetStatistics(stats);
        standAs(id, stats);

        if (store().Settings.LogIPAddress != 0 && m.FirstPoll)
            m.IPAddress = ObtainIP(m.HostName);

        // The question covers the connections up at the first online poll whose counters run
        // from their start and that this program did not dial.
        bool ask = false;
        std::int64_t sum = 0;
        if (m.FirstPoll) {
            for (const Position& p : poll().pass) {
                if (!p.stats || !p.questioned)
                    continue;
                const Counters c = countersOf(*p.stats);
                ask = ask || c.sent > 0 || c.rcvd > 0 || c.duration > 0;
                if (__builtin_add_overflow(sum, counterValue(c.sent), &sum)
                    || __builtin_add_overflow(sum, counterValue(c.rcvd), &sum))
                    raiseOverflow();
            }
            m.TickerLast = poll().tickerBeforePass;
            m.FirstPoll = false;
        }
        m.DialedHere = false;
        poll().dialledHere.clear();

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
                excludeQuestioned(id, stats);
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
