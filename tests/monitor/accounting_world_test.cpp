// The accounting against a model of what the lines carried. A scripted world of several lines
// (connect, end, reconnect between polls, join, counters that fall, lines missing from one to
// three enumerations and back under the same identity, steps of the wall clock that a line's
// duration follows, lines that vanish between polls with their final counters handed on, lines whose back end cannot
// tell what they carried before, monitoring off and on, the program's own dial and hang-up, resets, limits, restarts)
// drives the real poll, limits, reset and store, with the real settings file. Time passes on one clock for the whole
// world, so lines that are up together overlap. After every poll and every restart the
// recorded totals must be what the model says: each connection counted by what it carried
// between the polls that saw it, once, and online time as the time any counted line was up,
// once, by the monotonic clock: a step of the wall clock changes neither.

#include "calendar/date_calc.h"
#include "monitor/periodic_reset.h"
#include "monitor/poll.h"
#include "monitor/ras_layer.h"
#include "monitor/remote_access_state.h"
#include "monitor_fixture.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"
#include "store/transfer_accounting.h"
#include "store/transfer_records.h"
#include "support/monitor/world_driver.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace nettal::test {
namespace {

struct Amounts {
    std::int64_t sent = 0;
    std::int64_t rcvd = 0;
    std::int64_t ms = 0;
    bool operator==(const Amounts&) const = default;
    Amounts operator+(const Amounts& o) const { return {sent + o.sent, rcvd + o.rcvd, ms + o.ms}; }
    Amounts operator-(const Amounts& o) const { return {sent - o.sent, rcvd - o.rcvd, ms - o.ms}; }
    bool bytesBelow(const Amounts& o) const { return sent < o.sent || rcvd < o.rcvd; }
};

std::ostream& operator<<(std::ostream& out, const Amounts& a)
{
    return out << "{sent " << a.sent << ", rcvd " << a.rcvd << ", ms " << a.ms << "}";
}

// One step of the world.
struct Op {
    enum Kind {
        Connect, // a new connection on the line (a reconnect when one was up), with these counters
        Dialling, // a new connection on the line that is still dialling
        Carry, // the line's connection carries more, while this much time passes for the world
        Fall, // the line's byte counters fall to these (same connection)
        End, // the line's connection ends
        Poll, // one tick of the poll timer (nothing while monitoring is off)
        MonitorOff,
        MonitorOn,
        Dial, // the program dials the line
        HangUp, // the program hangs up
        Reset, // "Reset recorded transfer now", answered Yes
        NewDay, // the middle of a day has passed: the periodic reset is due
        Restart, // the program quits and starts again
        AnswerNo, // the next first-poll question is answered No
        AnswerYes,
        Limit, // the transfer limit (bytes in sent; 0: off) with a warning, rcvd 1: also hang up
        Hide, // the line's connection is missing from the next polls (as many as sent), then back
        History, // the line's next connections count from their start (sent 1) or not (sent 0)
        ClockStep, // the wall clock steps by ms; the durations of the lines that are up follow it
        Vanish, // the line's connection ends between polls; the back end hands on its final counters
    } kind;
    int line = 0;
    Amounts amounts;
};

Op connect(int line, Amounts a = {}) { return {Op::Connect, line, a}; }
Op carry(int line, Amounts a) { return {Op::Carry, line, a}; }
Op fall(int line, Amounts a) { return {Op::Fall, line, a}; }
Op end(int line) { return {Op::End, line, {}}; }
Op just(Op::Kind kind) { return {kind, 0, {}}; }
Op limit(std::int64_t bytes, bool hangUp) { return {Op::Limit, 0, {bytes, hangUp ? 1 : 0, 0}}; }
Op hide(int line, int polls) { return {Op::Hide, line, {polls, 0, 0}}; }
Op history(int line, bool fromStart) { return {Op::History, line, {fromStart ? 1 : 0, 0, 0}}; }
Op clockStep(std::int64_t ms) { return {Op::ClockStep, 0, {0, 0, ms}}; }
Op vanish(int line) { return {Op::Vanish, line, {}}; }

std::string describe(const Op& op)
{
    static const char* const names[] = {"connect", "dialling",    "carry",      "fall",       "end",
                                        "poll",    "monitor off", "monitor on", "dial",       "hang up",
                                        "reset",   "new day",     "restart",    "answer no",  "answer yes",
                                        "limit",   "hide",        "history",    "clock step", "vanish"};
    std::ostringstream out;
    out << names[op.kind];
    switch (op.kind) {
    case Op::Connect:
    case Op::Carry:
    case Op::Fall: out << " line" << op.line << ' ' << op.amounts; break;
    case Op::Dialling:
    case Op::End:
    case Op::Vanish:
    case Op::Dial: out << " line" << op.line; break;
    case Op::Limit: out << ' ' << op.amounts.sent << (op.amounts.rcvd ? " with hang-up" : ""); break;
    case Op::Hide: out << " line" << op.line << " for " << op.amounts.sent << " polls"; break;
    case Op::History: out << " line" << op.line << (op.amounts.sent ? " from its start" : " unknown"); break;
    case Op::ClockStep: out << ' ' << op.amounts.ms << " ms"; break;
    default: break;
    }
    return out.str();
}

const QString questionStart =
    QStringLiteral("Monitoring has been started and an active connection with transfer has been detected.");
const QString resetQuestion = QStringLiteral("Are you really sure you want to reset the (overall) values?");

constexpr int Lines = 4;

class AccountingWorld : public MonitorFixture {
protected:
    void SetUp() override
    {
        MonitorFixture::SetUp();
        store().Settings.TransferResetEnable = 1;
        store().Settings.TransferReset = MiddleOfDay;
        store().Settings.TransferResetLast = QDateTime(clock.today(), QTime(0, 0));
        startRun();
    }

    // A run of the program as start-up leaves it: totals of the newest record, monitoring on.
    void startRun()
    {
        store().MonitorState = MonitorStateRecord{};
        ResetTransfers(true);
        LoadState(); // the settings come back from the file too
        ResetPollState();
        remoteAccess().RasConnections.assign(2, ras::RASCONNA{});
        store().MonitorState.MonitoringActive = true;
        model.firstPoll = true;
        model.dialled.clear();
        model.known.clear();
        model.coveredUntil.reset();
    }

    // Back to a program that never ran: no settings file, empty world.
    void startAfresh()
    {
        QFile::remove(iniPath());
        backend->links.clear();
        backend->hungUp.clear();
        boxes.clear();
        ui.calls.clear();
        lines = {};
        hidden.clear();
        fromStart.fill(true);
        model = {};
        steps.clear();
        SetUp();
    }

    void run(const Op& op)
    {
        steps.add(describe(op));
        switch (op.kind) {
        case Op::Connect: replaceLine(op.line, LinkState::Connected, op.amounts); break;
        case Op::Dialling: replaceLine(op.line, LinkState::Dialling, {}); break;
        case Op::Carry:
            if (ScriptedBackend::Link* l = lineLink(op.line); l && l->state == LinkState::Connected)
                setCounters(*l, countersOf(*l) + Amounts{op.amounts.sent, op.amounts.rcvd, 0});
            pass(op.amounts.ms);
            break;
        case Op::Fall:
            // The byte counters start again; the line stays up, so its duration goes on.
            if (ScriptedBackend::Link* l = lineLink(op.line); l && l->state == LinkState::Connected)
                setCounters(*l, {op.amounts.sent, op.amounts.rcvd, countersOf(*l).ms});
            break;
        case Op::Hide:
            if (lines[op.line] && backend->link(lines[op.line])) {
                hidden[op.line] = {*backend->link(lines[op.line]), static_cast<int>(op.amounts.sent)};
                const std::uint32_t id = lines[op.line];
                std::erase_if(backend->links, [&](const ScriptedBackend::Link& l) { return l.connection.id == id; });
            }
            break;
        case Op::History: fromStart[static_cast<std::size_t>(op.line)] = op.amounts.sent != 0; break;
        case Op::ClockStep:
            // As pppd's duration does: the wall clock now minus the connection's start by it.
            clock.set(clock.now().addMSecs(op.amounts.ms));
            for (int line = 0; line < Lines; ++line)
                if (ScriptedBackend::Link* l = lineLink(line); l && l->state == LinkState::Connected)
                    l->counters.connectDurationMs = static_cast<std::uint64_t>(std::max<std::int64_t>(
                        0, static_cast<std::int64_t>(l->counters.connectDurationMs) + op.amounts.ms));
            break;
        case Op::End: removeLine(op.line); break;
        case Op::Vanish:
            if (ScriptedBackend::Link* l = lineLink(op.line); l && l->state == LinkState::Connected) {
                backend->ended.push_back({l->connection.id, l->counters});
                model.ended.push_back({l->connection.id, countersOf(*l)});
            }
            removeLine(op.line);
            break;
        case Op::Poll: pollAndCompare(); break;
        case Op::MonitorOff:
            store().MonitorState.MonitoringActive = false;
            store().MonitorState.ConnectionActive = false;
            break;
        case Op::MonitorOn: store().MonitorState.MonitoringActive = true; break;
        case Op::Dial: dial(op.line); break;
        case Op::HangUp:
            model.hungUp += static_cast<std::size_t>(
                std::count_if(backend->links.begin(), backend->links.end(),
                              [](const ScriptedBackend::Link& l) { return l.state == LinkState::Connected; }));
            nettal::HangUp();
            break;
        case Op::Reset:
            ++model.boxes;
            boxes.answerNext(MsgAnswer::Yes);
            ResetTransfersRequest();
            model.totals = {};
            compare("after the reset");
            break;
        case Op::NewDay:
            clock.set(QDateTime(clock.today().addDays(1), QTime(14, 0)));
            model.resetDue = true;
            break;
        case Op::Restart:
            ASSERT_TRUE(SaveState()) << trace();
            backend->ended.clear(); // a new back end: what the old one heard is gone
            model.ended.clear();
            startRun();
            compare("after the restart");
            break;
        case Op::AnswerNo: model.answer = MsgAnswer::No; break;
        case Op::AnswerYes: model.answer = MsgAnswer::Yes; break;
        case Op::Limit:
            store().Settings.TransferLimit = op.amounts.sent > 0 ? 1 : 0;
            store().Settings.TransferLimitValue = Fixed64::fromInt(op.amounts.sent);
            store().Settings.TransferLimitWarning = 1;
            store().Settings.TransferLimitHangUp = op.amounts.rcvd != 0 ? 1 : 0;
            break;
        }
    }

    void runAll(const std::vector<Op>& ops)
    {
        for (const Op& op : ops) {
            run(op);
            if (::testing::Test::HasFailure())
                return;
        }
    }

    Amounts recorded() const
    {
        return {store().MonitorState.RecordedSent().truncated(), store().MonitorState.RecordedRcvd().truncated(),
                store().MonitorState.RecordedDuration().truncated()};
    }

    std::string trace() const { return steps.text(); }

    void compare(const char* when)
    {
        EXPECT_EQ(recorded(), model.totals) << when << ", " << trace();
        EXPECT_GE(store().MonitorState.BytesSentTotal, Fixed64()) << trace();
        EXPECT_GE(store().MonitorState.BytesRcvdTotal, Fixed64()) << trace();
        EXPECT_GE(store().MonitorState.DurationTotal, Fixed64()) << trace();
        EXPECT_EQ(boxes.shown.size(), model.boxes)
            << "unexpected message boxes, " << trace()
            << "\nlast box: " << (boxes.shown.empty() ? "" : boxes.shown.back().text().toStdString());
        EXPECT_EQ(ui.count(QStringLiteral("ShowLimitWarning")), model.warnings) << trace();
        EXPECT_EQ(backend->hungUp.size(), model.hungUp) << trace();
    }

    struct Model {
        struct Known {
            Amounts last; // as last polled
            std::int64_t polledAtMs = 0; // the world's time of that poll
            int missedPolls = 0;
        };
        Amounts totals;
        std::map<std::uint32_t, Known> known; // connections the program polled
        std::optional<std::int64_t> coveredUntil; // online time is counted up to here
        bool firstPoll = true;
        std::set<std::uint32_t> dialled; // by the program, since the last online poll
        bool resetDue = false;
        MsgAnswer answer = MsgAnswer::Yes;
        std::size_t boxes = 0;
        int warnings = 0;
        std::size_t hungUp = 0;
        std::vector<std::pair<std::uint32_t, Amounts>> ended; // final counters, for the next poll
    } model;

private:
    static Amounts countersOf(const ScriptedBackend::Link& l)
    {
        return {static_cast<std::int64_t>(l.counters.bytesSent), static_cast<std::int64_t>(l.counters.bytesRcvd),
                static_cast<std::int64_t>(l.counters.connectDurationMs)};
    }
    static void setCounters(ScriptedBackend::Link& l, const Amounts& a)
    {
        l.counters.bytesSent = static_cast<std::uint64_t>(a.sent);
        l.counters.bytesRcvd = static_cast<std::uint64_t>(a.rcvd);
        l.counters.connectDurationMs = static_cast<std::uint64_t>(a.ms);
    }
    static std::string entryOf(int line) { return "line" + std::to_string(line); }

    ScriptedBackend::Link* lineLink(int line)
    {
        if (const auto h = hidden.find(line); h != hidden.end())
            return &h->second.link;
        return lines[line] ? backend->link(lines[line]) : nullptr;
    }

    void removeLine(int line)
    {
        if (!lines[line])
            return;
        const std::uint32_t id = lines[line];
        std::erase_if(backend->links, [&](const ScriptedBackend::Link& l) { return l.connection.id == id; });
        hidden.erase(line);
        lines[line] = 0;
    }

    // Time passes: for the clock and for every connection that is up, listed or not.
    void pass(std::int64_t ms)
    {
        clock.advanceMs(ms);
        for (int line = 0; line < Lines; ++line)
            if (ScriptedBackend::Link* l = lineLink(line); l && l->state == LinkState::Connected)
                l->counters.connectDurationMs += static_cast<std::uint64_t>(ms);
    }

    // After a poll: hidden lines whose absence is over are listed again.
    void unhide()
    {
        for (auto h = hidden.begin(); h != hidden.end();) {
            if (--h->second.polls > 0) {
                ++h;
                continue;
            }
            backend->links.push_back(h->second.link);
            h = hidden.erase(h);
        }
    }

    // Lines are listed in the order they were connected, as a service lists them.
    void replaceLine(int line, LinkState state, const Amounts& counters)
    {
        removeLine(line);
        lines[line] = ++lastId;
        ScriptedBackend::Link& l = backend->addLink(lastId, entryOf(line), state);
        setCounters(l, counters);
        l.countsFromStart = fromStart[static_cast<std::size_t>(line)];
    }

    void dial(int line)
    {
        if (lines[line])
            return;
        backend->dialHandle = lastId + 1;
        backend->onDial = [this, line](ScriptedBackend&) { replaceLine(line, LinkState::Connected, {}); };
        DialIn(QString::fromStdString(entryOf(line)));
        backend->onDial = nullptr;
        model.dialled.insert(lastId);
    }

    // What the program must count at this poll, then the poll itself.
    void pollAndCompare()
    {
        if (!store().MonitorState.MonitoringActive)
            return;
        std::vector<ScriptedBackend::Link*> connected;
        for (ScriptedBackend::Link& l : backend->links)
            if (l.state == LinkState::Connected)
                connected.push_back(&l);
        // Connections missing from this poll are remembered, however long they are missing.
        for (auto& [id, k] : model.known) {
            const bool listed = std::any_of(connected.begin(), connected.end(),
                                            [&](const ScriptedBackend::Link* l) { return l->connection.id == id; });
            if (!listed)
                ++k.missedPolls;
        }
        // A connection that ended since the last poll adds its last bytes, once, when it was
        // polled before; no online time.
        for (const auto& [id, final] : model.ended) {
            const auto found = model.known.find(id);
            if (found == model.known.end() || final.bytesBelow(found->second.last))
                continue;
            model.totals =
                model.totals + Amounts{final.sent - found->second.last.sent, final.rcvd - found->second.last.rcvd, 0};
            found->second.last = {final.sent, final.rcvd, found->second.last.ms};
        }
        model.ended.clear();
        bool question = false;
        if (!connected.empty()) {
            const std::int64_t now = clock.monotonicMs();
            std::int64_t sum = 0;
            bool anyCounter = false;
            // Online time: the earliest moment since which some counted line has been up and
            // not yet counted; for the lines the question may keep out, and for the others.
            std::int64_t questionedFrom = now;
            std::int64_t keptFrom = now;
            Amounts questionedBytes;
            for (ScriptedBackend::Link* l : connected) {
                const std::uint32_t id = l->connection.id;
                const Amounts polled = countersOf(*l);
                const auto found = model.known.find(id);
                const bool seen = found != model.known.end();
                // Only bytes that fell make a new connection; a duration may fall with the clock.
                const bool fresh = !seen || polled.bytesBelow(found->second.last);
                const bool continuing = !fresh && found->second.missedPolls == 0;
                const Amounts before = fresh ? Amounts{} : found->second.last;
                // A line that was up since its last poll: polled then, its bytes not below, and
                // (when it missed polls) its duration below, stepped back with the clock.
                const bool upSincePolled = continuing || (!fresh && polled.ms < before.ms);
                const std::int64_t polledAt = upSincePolled ? found->second.polledAtMs : 0;
                model.known[id] = {polled, now, 0};
                bool questioned = false;
                if (model.firstPoll && !seen && !model.dialled.contains(id)) {
                    if (!l->countsFromStart)
                        continue; // nobody knows what it carried: counting starts here
                    questioned = true;
                    sum += polled.sent + polled.rcvd;
                    anyCounter = anyCounter || polled.sent > 0 || polled.rcvd > 0 || polled.ms > 0;
                    questionedBytes = questionedBytes + Amounts{polled.sent, polled.rcvd, 0};
                }
                std::int64_t from = upSincePolled ? polledAt : now - (polled.ms - before.ms);
                if (!continuing && model.coveredUntil)
                    from = std::max(from, *model.coveredUntil);
                (questioned ? questionedFrom : keptFrom) = std::min(questioned ? questionedFrom : keptFrom, from);
                model.totals = model.totals + Amounts{polled.sent - before.sent, polled.rcvd - before.rcvd, 0};
            }
            model.totals.ms += now - std::min(questionedFrom, keptFrom);
            model.coveredUntil = now;
            if (model.firstPoll) {
                question = anyCounter;
                model.firstPoll = false;
                if (question) {
                    ++model.boxes;
                    boxes.answerNext(model.answer);
                    if (model.answer == MsgAnswer::No) {
                        model.totals = model.totals - questionedBytes;
                        model.totals.ms -= keptFrom - std::min(questionedFrom, keptFrom);
                    }
                }
                expectedSum = sum;
            }
            model.dialled.clear();
            if (model.resetDue) {
                model.totals = {};
                model.resetDue = false;
            }
            const bool over = store().Settings.TransferLimit != 0
                && model.totals.sent + model.totals.rcvd > store().Settings.TransferLimitValue.truncated();
            if (over && store().Settings.TransferLimitHangUp != 0) {
                ++model.warnings; // the first connection warns, then every line is hung up
                model.hungUp += connected.size();
            } else if (over) {
                model.warnings += static_cast<int>(connected.size());
            }
        }
        const std::size_t boxesBefore = boxes.shown.size();
        poll();
        unhide();
        if (question && boxes.shown.size() > boxesBefore) {
            EXPECT_TRUE(boxes.shown[boxesBefore].text().contains(QStringLiteral("(%1 bytes)?").arg(expectedSum)))
                << boxes.shown[boxesBefore].text().toStdString() << "\n"
                << trace();
        }
        for (std::size_t i = boxesBefore; i < boxes.shown.size(); ++i)
            EXPECT_TRUE(boxes.shown[i].text().startsWith(questionStart)) << boxes.shown[i].text().toStdString() << "\n"
                                                                         << trace();
        compare("after the poll");
    }

    struct Hidden {
        ScriptedBackend::Link link;
        int polls = 0; // polls still to miss it
    };
    std::array<std::uint32_t, Lines> lines{};
    std::map<int, Hidden> hidden; // by line
    std::array<bool, Lines> fromStart{true, true, true, true}; // the back end counts from a connection's start
    std::uint32_t lastId = 100;
    std::int64_t expectedSum = 0;
    StepTrace steps;
};

// The sequences that once went wrong, each with the totals it must end with.
TEST_F(AccountingWorld, SequencesThatOnceCountedWrong)
{
    struct Case {
        const char* name;
        std::vector<Op> ops;
        Amounts finally;
    };
    const Case cases[] = {
        {"a line joins and leaves while the first stays: the first is counted once",
         {connect(0, {100, 1000, 5000}), just(Op::Poll), carry(0, {50, 500, 1000}), connect(1, {10, 20, 30}),
          just(Op::Poll), carry(0, {50, 500, 1000}), carry(1, {5, 5, 1000}), just(Op::Poll), end(1), just(Op::Poll),
          carry(0, {1, 1, 1000}), just(Op::Poll)},
         {216, 2026, 9000}},
        {"the pass where a line joins trips no limit, no warning and no hang-up",
         {limit(2000, true), connect(0, {100, 1000, 5000}), just(Op::Poll), connect(1, {100, 100, 100}), just(Op::Poll),
          just(Op::Poll)},
         {200, 1100, 5000}},
        {"two lines up at the first poll, No covers both, and a restart counts nothing again",
         {connect(0, {100, 1000, 5000}), connect(1, {200, 2000, 6000}), just(Op::AnswerNo), just(Op::Poll),
          carry(0, {1, 10, 1000}), carry(1, {2, 20, 1000}), just(Op::Poll), just(Op::Restart), just(Op::Poll),
          carry(1, {2, 20, 1000}), just(Op::Poll)},
         {5, 50, 3000}},
        {"a reset and a quit with totals of 0 stay reset at the next start",
         {connect(0, {100, 1000, 5000}), just(Op::Poll), just(Op::Restart), just(Op::AnswerNo), just(Op::Poll),
          just(Op::Reset), just(Op::Restart), just(Op::Poll)},
         {0, 0, 0}},
        {"three lines up and a hang-up limit: all hung up, no error",
         {limit(1000, true), connect(0, {100, 1000, 5000}), connect(1, {10, 100, 500}), connect(2, {1, 10, 50}),
          just(Op::Poll), just(Op::Poll)},
         {111, 1110, 5000}},
        {"a reset while a line is up keeps out what it carried before",
         {connect(0, {100, 1000, 5000}), just(Op::Poll), just(Op::Reset), carry(0, {1, 2, 3}), just(Op::Poll),
          just(Op::NewDay), carry(0, {1, 2, 3}), just(Op::Poll), carry(0, {1, 2, 3}), just(Op::Poll)},
         {1, 2, 3}},
        {"a reconnect between polls and counters that fall count from zero",
         {connect(0, {100, 1000, 5000}), just(Op::Poll), carry(0, {1, 1, 1}), connect(0, {5, 50, 500}), just(Op::Poll),
          fall(0, {2, 20, 200}), just(Op::Poll)},
         {107, 1070, 5001}},
        {"our own dial: no question, the line counts from its start",
         {just(Op::AnswerNo),
          {Op::Dial, 2, {}},
          carry(2, {10, 100, 1000}),
          just(Op::Poll),
          just(Op::HangUp),
          just(Op::Poll)},
         {10, 100, 1000}},
        {"two lines up together for 15 s are online for 15 s",
         {connect(0), connect(1), just(Op::Poll), carry(0, {1, 1, 5000}), just(Op::Poll), carry(1, {1, 1, 5000}),
          just(Op::Poll), carry(0, {1, 1, 5000}), just(Op::Poll)},
         {3, 3, 15000}},
        {"a line missing from one poll continues from its last figures",
         {connect(0, {100, 1000, 1000}), just(Op::Poll), hide(0, 1), carry(0, {10, 10, 1000}), just(Op::Poll),
          carry(0, {10, 10, 1000}), just(Op::Poll)},
         {120, 1020, 3000}},
        {"a line missing from two polls continues from its last figures",
         {connect(0, {100, 1000, 1000}), just(Op::Poll), hide(0, 2), just(Op::Poll), carry(0, {10, 10, 1000}),
          just(Op::Poll), just(Op::Poll)},
         {110, 1010, 2000}},
        {"a line missing from three polls continues from its last figures",
         {connect(0, {100, 1000, 1000}), just(Op::Poll), hide(0, 3), just(Op::Poll), carry(0, {10, 10, 1000}),
          just(Op::Poll), just(Op::Poll), carry(0, {1, 1, 1000}), just(Op::Poll)},
         {111, 1011, 3000}},
        {"bytes declined at the question stay declined when the line comes back after two polls",
         {connect(0, {100, 1000, 1000}), just(Op::AnswerNo), just(Op::Poll), hide(0, 2), just(Op::Poll),
          carry(0, {10, 10, 1000}), just(Op::Poll), just(Op::Poll)},
         {10, 10, 1000}},
        {"counters that fell while the line was missing count from zero",
         {connect(0, {100, 1000, 1000}), just(Op::Poll), hide(0, 2), fall(0, {5, 50, 0}), just(Op::Poll),
          carry(0, {10, 10, 1000}), just(Op::Poll), just(Op::Poll)},
         {115, 1060, 2000}},
        {"the wall clock steps forward and back: online time and bytes as the monotonic clock says",
         {connect(0, {100, 1000, 1000}), just(Op::Poll), carry(0, {10, 10, 1000}), clockStep(600000), just(Op::Poll),
          carry(0, {10, 10, 1000}), just(Op::Poll), clockStep(-600000), carry(0, {10, 10, 1000}), just(Op::Poll),
          carry(0, {10, 10, 1000}), just(Op::Poll)},
         {140, 1040, 5000}},
        {"a clock step while a line is missing",
         {connect(0, {100, 1000, 700000}), just(Op::Poll), hide(0, 2), clockStep(-600000), carry(0, {10, 10, 1000}),
          just(Op::Poll), just(Op::Poll), carry(0, {10, 10, 1000}), just(Op::Poll)},
         {120, 1020, 702000}},
        {"a dial with monitoring off spares only the line it dialled from the question",
         {connect(0, {100, 1000, 5000}),
          just(Op::MonitorOff),
          {Op::Dial, 3, {}},
          carry(3, {7, 70, 1000}),
          just(Op::MonitorOn),
          just(Op::AnswerNo),
          just(Op::Poll),
          carry(0, {1, 1, 1000}),
          just(Op::Poll)},
         {8, 71, 2000}},
        {"a line that vanishes between polls is counted to its last byte, with no online time after the poll",
         {connect(0, {100, 1000, 1000}), connect(1), just(Op::Poll), carry(0, {10, 10, 700}), vanish(0),
          carry(1, {1, 1, 300}), just(Op::Poll), carry(1, {1, 1, 1000}), just(Op::Poll)},
         {112, 1012, 3000}},
        {"a line that vanishes after missing two polls, and one never polled",
         {connect(0, {100, 1000, 1000}), just(Op::Poll), hide(0, 2), carry(0, {10, 10, 1000}), just(Op::Poll),
          vanish(0), connect(2, {5, 5, 5}), vanish(2), just(Op::Poll)},
         {110, 1010, 1000}},
        {"a line whose back end cannot tell what it carried counts from the first poll",
         {history(1, false), connect(1, {100, 1000, 5000}), connect(0, {1, 1, 10}), just(Op::AnswerYes), just(Op::Poll),
          carry(1, {5, 5, 1000}), just(Op::Poll)},
         {6, 6, 1010}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        runAll(c.ops);
        EXPECT_EQ(recorded(), c.finally) << trace();
    }
}

// A random world: lines come and go, carry traffic, the user and the program act.
std::vector<Op> RandomSequence(std::mt19937_64& random, int length)
{
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
    const auto amounts = [&](int scale) { return Amounts{pick(scale + 1), pick(10 * scale + 1), pick(2000) + 1}; };
    std::vector<Op> ops;
    int clockSteps = 0;
    if (pick(3) == 0)
        ops.push_back(limit(1000 + pick(40000), pick(2) == 0));
    if (pick(2) == 0)
        ops.push_back(just(Op::AnswerNo));
    for (int line = 0; line < Lines; ++line)
        if (pick(4) == 0)
            ops.push_back(history(line, false));
    for (int i = 0; i < length; ++i) {
        const int line = pick(Lines - 1); // the last line is left to our own dial
        const int roll = pick(108);
        if (roll < 30)
            ops.push_back(just(Op::Poll));
        else if (roll < 55)
            ops.push_back(carry(line, amounts(pick(3) == 0 ? 5000 : 100)));
        else if (roll < 65)
            ops.push_back(connect(line, pick(2) ? Amounts{} : amounts(1000)));
        else if (roll < 70)
            ops.push_back(end(line));
        else if (roll < 72)
            ops.push_back({Op::Dialling, line, {}});
        else if (roll < 75)
            ops.push_back(fall(line, amounts(50)));
        else if (roll < 78)
            ops.push_back(just(Op::MonitorOff));
        else if (roll < 83)
            ops.push_back(just(Op::MonitorOn));
        else if (roll < 85) {
            // Often with monitoring off, as a user presses Connect before switching it on.
            const bool whileOff = pick(2) == 0;
            if (whileOff)
                ops.push_back(just(Op::MonitorOff));
            ops.push_back({Op::Dial, Lines - 1, {}});
            if (whileOff && pick(2) == 0)
                ops.push_back(carry(Lines - 1, amounts(100)));
            if (whileOff)
                ops.push_back(just(Op::MonitorOn));
        } else if (roll < 87)
            ops.push_back(just(Op::HangUp));
        else if (roll < 89)
            ops.push_back(just(Op::Reset));
        else if (roll < 91)
            ops.push_back(just(Op::NewDay));
        else if (roll < 94)
            ops.push_back(just(Op::Restart));
        else if (roll < 96)
            ops.push_back(just(pick(2) ? Op::AnswerNo : Op::AnswerYes));
        else if (roll < 98)
            ops.push_back(limit(pick(3) ? 1000 + pick(40000) : 0, pick(2) == 0));
        else if (roll < 101)
            ops.push_back(hide(line, 1 + pick(3)));
        else if (roll < 102)
            ops.push_back(history(line, pick(2) == 0));
        else if (roll < 106)
            ops.push_back(vanish(line));
        else if (clockSteps < 3) {
            // A few steps only: the wall clock stays clear of the day's reset moment.
            ++clockSteps;
            ops.push_back(clockStep(pick(2) ? 600000 : -600000));
        }
    }
    ops.push_back(just(Op::Poll));
    ops.push_back(just(Op::Restart));
    return ops;
}

// Seeded and reproducible: NETTAL_ACCOUNTING_SEED=<seed> runs one sequence from the message of a
// failure again; NETTAL_ACCOUNTING_SEQUENCES sets how many are run.
TEST_F(AccountingWorld, RandomWorldsAgreeWithTheModelAfterEveryPoll)
{
    std::int64_t polls = 0;
    const WorldOutcome outcome = RunWorlds({"NETTAL_ACCOUNTING", 20261218, 3000}, [&](std::mt19937_64& random) {
        const std::vector<Op> ops = RandomSequence(random, 10 + static_cast<int>(random() % 31));
        polls += std::count_if(ops.begin(), ops.end(), [](const Op& op) { return op.kind == Op::Poll; });
        startAfresh();
        runAll(ops);
    });
    std::cout << "[ accounting ] " << outcome.sequences << " sequences, " << polls << " polls, " << outcome.mismatches
              << " mismatches" << std::endl;
    EXPECT_EQ(outcome.mismatches, 0);
}

} // namespace
} // namespace nettal::test
