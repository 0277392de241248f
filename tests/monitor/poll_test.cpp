// One poll and the accounting of the counters: the first-poll question, the fold, and the
// cases where a naive pass would lose or double-count bytes.

#include "monitor/poll.h"
#include "monitor/ras_layer.h"
#include "monitor_fixture.h"
#include "store/crash_journal.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

// Runs single polls over a scripted back end and checks how the lines' counters turn into recorded
// totals. A test lists links with their sent, received and duration counters, polls, and reads the
// recorded sums, the boxes shown and the calls noted by the window recorder. State lives in two
// places, the monitor record in the store and the poll's own memory of connections, so loops that
// start over with a fresh record clear the second with ResetPollState(). Time stands still unless
// a test moves the clock or a link's duration itself.
class Poll : public MonitorFixture {
protected:
    void SetUp() override
    {
        MonitorFixture::SetUp();
        store().MonitorState.FirstPoll = false; // most cases start after the first online poll
    }
    // Recorded means the folded total plus the current connection's share, so these figures stay
    // the same when a poll moves bytes from one to the other.
    static std::int64_t recordedRcvd() { return store().MonitorState.RecordedRcvd().truncated(); }
    static std::int64_t recordedSent() { return store().MonitorState.RecordedSent().truncated(); }
    static std::int64_t recordedDuration() { return store().MonitorState.RecordedDuration().truncated(); }
    // Takes absolute counter values, in the order sent, received, milliseconds, as addLink does;
    // the poll works out the increase itself.
    static void setCounters(ScriptedBackend::Link& l, std::uint64_t sent, std::uint64_t rcvd, std::uint64_t ms)
    {
        l.counters.bytesSent = sent;
        l.counters.bytesRcvd = rcvd;
        l.counters.connectDurationMs = ms;
    }
};

const QString questionStart =
    QStringLiteral("Monitoring has been started and an active connection with transfer has been detected.");

TEST_F(Poll, FirstOnlinePollAsksOnceWithTheExactLinesAndNoExcludesTheSessionSoFar)
{
    store().MonitorState.FirstPoll = true;
    store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(1000);
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(500);
    // 3000 sent and 4000 received make the 7000 bytes that the question names.
    auto& l = backend->addLink(7, "MyISP", LinkState::Connected, 3000, 4000, 60000);
    boxes.answerNext(MsgAnswer::No);
    poll();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines,
              (QStringList{questionStart, QString(),
                           QStringLiteral("If you have already monitored this online-session with Nettal then"),
                           QStringLiteral("this may result in an unwanted offset of the recorded transfer."), QString(),
                           QStringLiteral("Do you want to use (record) the this online-session (7000 bytes)?"),
                           QStringLiteral("(Press NO if you restarted Nettal.)")}));
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
    // After a No the totals stay at 1000 and 500, and the 60 seconds already online are left out
    // as well.
    EXPECT_EQ(recordedRcvd(), 1000);
    EXPECT_EQ(recordedSent(), 500);
    EXPECT_EQ(recordedDuration(), 0);
    // The ticker's mark is set to the recorded sum, 1000 + 500, without the 7000 excluded bytes.
    EXPECT_EQ(store().MonitorState.TickerLast, Fixed64::fromInt(1500));
    EXPECT_FALSE(store().MonitorState.FirstPoll);

    // Counting goes on from the moment of the answer, and nobody asks again.
    setCounters(l, 3100, 4200, 61000);
    clock.advanceMs(1000);
    poll();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(recordedRcvd(), 1200);
    EXPECT_EQ(recordedSent(), 600);
    EXPECT_EQ(recordedDuration(), 1000);
}

TEST_F(Poll, YesCountsTheSessionFromItsStart)
{
    store().MonitorState.FirstPoll = true;
    backend->addLink(7, "MyISP", LinkState::Connected, 3000, 4000, 60000);
    boxes.answerNext(MsgAnswer::Yes);
    // The pass that showed the question still succeeds and counts the session in the same go.
    EXPECT_TRUE(UpdateStats());
    EXPECT_EQ(boxes.countContaining(questionStart), 1);
    EXPECT_EQ(recordedRcvd(), 4000);
    EXPECT_EQ(recordedSent(), 3000);
}

TEST_F(Poll, NoQuestionAfterOurOwnDialOrForAConnectionWithoutCounters)
{
    struct Case {
        bool dialedHere;
        std::uint64_t bytes;
    } cases[] = {{true, 5000}, {false, 0}};
    for (const Case& c : cases) {
        // A default record has its first online poll still ahead, which is what makes the question
        // possible here.
        store().MonitorState = MonitorStateRecord{};
        store().MonitorState.MonitoringActive = true;
        ResetPollState();
        backend->links.clear();
        boxes.clear();
        if (c.dialedHere) {
            // The scripted dial creates a connected link under this handle, found again by link(3)
            // below.
            backend->dialHandle = 3;
            backend->dialConnects = true;
            DialIn(QStringLiteral("MyISP"));
            ASSERT_NE(backend->link(3), nullptr);
            setCounters(*backend->link(3), c.bytes, c.bytes, 0);
        } else {
            backend->addLink(3, "MyISP", LinkState::Connected, c.bytes, c.bytes, 0);
        }
        poll();
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_FALSE(store().MonitorState.FirstPoll);
        // The mark of our own dial is used up by the first online poll, so it cannot vouch for a
        // later connection.
        EXPECT_FALSE(store().MonitorState.DialedHere);
        EXPECT_EQ(recordedRcvd(), static_cast<std::int64_t>(c.bytes)); // our own line counts from its start
    }
}

// Connection by connection: our own dial counts from its start; a line whose back end counts
// from the line's start is asked about; for any other counting starts at the first poll.
TEST_F(Poll, TheFirstPollQuestionIsDecidedConnectionByConnection)
{
    struct Case {
        const char* what;
        bool otherCountsFromStart;
        bool dialBeside;
        MsgAnswer answer;
        // The amount covers just the line in doubt, 100 sent + 200 received, and leaves out the
        // 2000 bytes of our own dial.
        const char* question; // the amount the box offers, or null for no box
        // Our dial brings 1000 received bytes in each case where it exists. The other line's 200
        // join them on a Yes, giving 1200; with a No, or with an unknown history, they are left
        // out.
        std::int64_t recordedRcvd;
    };
    const Case cases[] = {
        {"a line up beside our dial, No", true, true, MsgAnswer::No, "(300 bytes)?", 1000},
        {"a line up beside our dial, Yes", true, true, MsgAnswer::Yes, "(300 bytes)?", 1200},
        {"a line of unknown history beside our dial", false, true, MsgAnswer::Yes, nullptr, 1000},
        {"a line of unknown history alone", false, false, MsgAnswer::Yes, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().MonitorState = MonitorStateRecord{};
        ResetPollState();
        backend->links.clear();
        boxes.clear();
        // Monitoring is off while the user dials.
        auto& other = backend->addLink(1, "other", LinkState::Connected, 100, 200, 60000);
        other.countsFromStart = c.otherCountsFromStart;
        if (c.dialBeside) {
            backend->dialHandle = 2;
            backend->dialConnects = true;
            DialIn(QStringLiteral("mine"));
            setCounters(*backend->link(2), 1000, 1000, 2000);
        }
        // Switched on after the dial, so that the first poll meets both lines at once.
        store().MonitorState.MonitoringActive = true;
        boxes.answerNext(c.answer);
        poll();
        ASSERT_EQ(boxes.shown.size(), c.question ? 1u : 0u);
        if (c.question) {
            EXPECT_TRUE(boxes.shown[0].text().contains(QLatin1String(c.question)))
                << boxes.shown[0].text().toStdString();
        }
        // In the last case there is no dial and the line's history is unknown, so its 200 bytes
        // become the starting point and 0 is recorded.
        EXPECT_EQ(recordedRcvd(), c.recordedRcvd);
        // From here on both count what they carry.
        setCounters(other, 110, 250, 61000);
        poll();
        // The other line grew from 200 to 250, and these 50 count whatever was decided about its
        // past; our own line did not move.
        EXPECT_EQ(recordedRcvd(), c.recordedRcvd + 50);
    }
}

TEST_F(Poll, APollWhileOurDialRunsTakesItsLineAsOurs)
{
    store().MonitorState.FirstPoll = true;
    // The handle matches the link added in the hook, which is how the poll can tell that this line
    // belongs to the dial.
    backend->dialHandle = 9;
    // The hook runs inside DialIn, before the dial has returned, so the poll has to recognise the
    // line while the dial is still under way.
    backend->onDial = [&](ScriptedBackend& b) {
        b.addLink(9, "mine", LinkState::Connected, 500, 500, 100);
        poll(); // the dial waits in the event loop, and the timer ticks meanwhile
    };
    DialIn(QStringLiteral("mine"));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(store().MonitorState.FirstPoll);
    EXPECT_EQ(recordedRcvd(), 500);
}

TEST_F(Poll, OnlineTimeCountsEachSecondOnceWhileLinesOverlap)
{
    auto& a = backend->addLink(1, "a", LinkState::Connected, 0, 0, 5000);
    auto& b = backend->addLink(2, "b", LinkState::Connected, 0, 0, 1000);
    poll();
    // Overlapping lines give the longest time and not the sum: 5000, not 6000.
    EXPECT_EQ(recordedDuration(), 5000);
    // One second passes for the clock and for every line given.
    const auto second = [&](std::initializer_list<ScriptedBackend::Link*> up) {
        // Clock and durations move together; a difference between them would look like a line that
        // was not up the whole time.
        clock.advanceMs(1000);
        for (ScriptedBackend::Link* l : up)
            l->counters.connectDurationMs += 1000;
    };
    second({&a, &b});
    poll();
    // Both lines gained 1000 ms, yet one second of online time passed.
    EXPECT_EQ(recordedDuration(), 6000);
    EXPECT_EQ(store().MonitorState.DurationCurrent, 2000); // the connection shown keeps its own duration

    // A third one that had been up long before it was first listed adds no time already counted.
    second({&a, &b});
    // Its 30000 ms reach back before the time counted so far, so the poll may add no more than the
    // second that has just passed.
    auto& c = backend->addLink(3, "c", LinkState::Connected, 0, 0, 30000);
    poll();
    EXPECT_EQ(recordedDuration(), 7000);
    EXPECT_EQ(store().MonitorState.DurationCurrent, 30000);

    // b is missing from one poll and back at the next: still one second per second.
    b.state = LinkState::Dialling;
    second({&a, &b, &c});
    poll();
    b.state = LinkState::Connected;
    second({&a, &b, &c});
    poll();
    EXPECT_EQ(recordedDuration(), 9000);
    // Line a is up throughout, which makes its duration the reference: 5000 plus four seconds is
    // 9000.
    EXPECT_EQ(recordedDuration(), static_cast<std::int64_t>(a.counters.connectDurationMs));
}

// A connection missing from polls (not listed, or listed as not connected) continues from its
// last counted figures when it comes back, however many polls it missed; byte counters that
// fell meanwhile belong to a new connection under the same identity, counted from zero.
TEST_F(Poll, AConnectionMissingFromPollsContinuesFromItsLastCountedFigures)
{
    // The line has 1000 bytes counted before it goes missing. Back with 1500 it adds 500 and gives
    // 1500; counting it afresh would give 2500. Back with 400, less than before, it is a new
    // connection and gives 1000 + 400 = 1400.
    struct Case {
        int missedPolls;
        bool listedAsDialling;
        std::uint64_t rcvdBack;
        std::int64_t recordedRcvd;
    };
    const Case cases[] = {{1, false, 1500, 1500}, {1, true, 1500, 1500}, {2, false, 1500, 1500}, {2, true, 1500, 1500},
                          {3, false, 1500, 1500}, {5, true, 1500, 1500}, {2, false, 400, 1400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.missedPolls << " missed, dialling " << c.listedAsDialling << ", back with " << c.rcvdBack);
        store().MonitorState = MonitorStateRecord{};
        store().MonitorState.MonitoringActive = true;
        store().MonitorState.FirstPoll = false;
        // The last figures of connection 5 are remembered outside the store; without this they
        // would carry over into the next case.
        ResetPollState();
        backend->links.clear();
        backend->addLink(5, "a", LinkState::Connected, 100, 1000, 1000);
        poll();
        // Two ways of being absent: still listed but not connected, or gone from the list
        // altogether.
        if (c.listedAsDialling)
            backend->link(5)->state = LinkState::Dialling;
        else
            backend->links.clear();
        for (int i = 0; i < c.missedPolls; ++i)
            poll();
        if (!c.listedAsDialling)
            backend->addLink(5, "a");
        // Looked up again because clearing the list removed the earlier link object.
        ScriptedBackend::Link& l = *backend->link(5);
        l.state = LinkState::Connected;
        // The duration rises to 3000 in each case, even when the bytes fall, so the bytes alone
        // must reveal the new connection.
        setCounters(l, 150, c.rcvdBack, 3000);
        poll();
        EXPECT_EQ(recordedRcvd(), c.recordedRcvd);
    }
}

TEST_F(Poll, AConnectionMadeElsewhereAfterMonitoringStartedIsAskedAbout)
{
    store().MonitorState.FirstPoll = true;
    poll();
    // A poll without a connection does not use up the first online poll, so the question is still
    // due when a line appears.
    EXPECT_TRUE(store().MonitorState.FirstPoll);
    backend->addLink(4, "Other", LinkState::Connected, 10, 20, 1000);
    poll();
    EXPECT_EQ(boxes.countContaining(questionStart), 1);
}

TEST_F(Poll, TheQuestionSumIs64Bit)
{
    store().MonitorState.FirstPoll = true;
    // The operand is 64 bits wide before the shift; 5 << 30 would overflow an int. The value,
    // 5368709120, is already beyond 32 bits, and the sum of both directions is twice that.
    const std::uint64_t fiveGiB = std::uint64_t{5} << 30;
    backend->addLink(7, "fast", LinkState::Connected, fiveGiB, fiveGiB, 1000);
    poll();
    EXPECT_EQ(boxes.countContaining(QStringLiteral("(10737418240 bytes)?")), 1);
    EXPECT_EQ(store().MonitorState.BytesRcvdCurrent, static_cast<std::int64_t>(fiveGiB));
    EXPECT_EQ(recordedRcvd() + recordedSent(), 10737418240);
}

TEST_F(Poll, TheAddressIsLoggedOncePerRun)
{
    store().Settings.LogIPAddress = 1;
    store().MonitorState.FirstPoll = true;
    // The counters are zero, so no question comes between the poll and the lookup.
    auto& l = backend->addLink(7, "MyISP", LinkState::Connected, 0, 0, 0);
    poll();
    EXPECT_EQ(store().MonitorState.IPAddress, QStringLiteral("192.0.2.7"));
    EXPECT_EQ(store().MonitorState.HostName, QStringLiteral("testhost"));
    // From now on a second lookup would return a different address, so a repeated one would show
    // in IPAddress as well as in the count.
    resolver.hosts["testhost"] = {Ipv4Address{198, 51, 100, 1}};
    l.state = LinkState::Disconnected;
    poll();
    backend->addLink(8, "MyISP");
    poll();
    // A new connection under another id does not trigger a second lookup; the first result stays.
    EXPECT_EQ(resolver.lookups.size(), 1u);
    EXPECT_EQ(store().MonitorState.IPAddress, QStringLiteral("192.0.2.7"));
}

TEST_F(Poll, OnlinePollCallsTheWindowsInOrder)
{
    ui.statisticsEnabled = true;
    backend->addLink(7, "MyISP", LinkState::Connected, 1, 2, 3);
    poll();
    // The connection is selected by its index in the list before its statistics are passed on, and
    // the window is refreshed last, once the figures are in place.
    EXPECT_EQ(ui.calls,
              (QStringList{QStringLiteral("SetActiveConnection(0)"), QStringLiteral("SetStatistics"),
                           QStringLiteral("UpdateGUI")}));
    ASSERT_EQ(ui.statistics.size(), 1u);
    // The structure's size field has to be filled in before the window gets the statistics.
    EXPECT_EQ(ui.statistics[0].dwSize, sizeof(ras::RAS_STATS64));
    EXPECT_TRUE(store().MonitorState.ConnectionActive);
}

TEST_F(Poll, ADroppedConnectionIsFoldedIntoTheTotals)
{
    auto& l = backend->addLink(7, "MyISP", LinkState::Connected, 100, 200, 3000);
    poll();
    EXPECT_EQ(store().MonitorState.BytesRcvdCurrent, 200);
    // The second round finds the line dialling after it was already folded; the totals must not
    // grow again.
    for (const LinkState gone : {LinkState::Disconnected, LinkState::Dialling}) {
        l.state = gone;
        poll();
        EXPECT_FALSE(store().MonitorState.ConnectionActive);
        // Current goes to zero in the same poll that raises the total, otherwise the 200 bytes
        // would be recorded twice.
        EXPECT_EQ(store().MonitorState.BytesRcvdCurrent, 0);
        EXPECT_EQ(store().MonitorState.BytesRcvdTotal, Fixed64::fromInt(200));
        EXPECT_EQ(store().MonitorState.BytesSentTotal, Fixed64::fromInt(100));
        EXPECT_EQ(store().MonitorState.DurationTotal, Fixed64::fromInt(3000));
    }
    // Disappearing from the list after having been folded adds nothing either.
    backend->links.clear();
    poll();
    EXPECT_EQ(recordedRcvd(), 200);
    EXPECT_EQ(ui.calls.last(), QStringLiteral("UpdateGUI"));
}

TEST_F(Poll, ADiallingConnectionBesideAConnectedOneDoesNotFoldIt)
{
    auto& up = backend->addLink(1, "up", LinkState::Connected, 100, 1000, 5000);
    // Listed after the connected line, so its state is the last one the poll sees and must not
    // pass for the state of the whole list.
    backend->addLink(2, "coming", LinkState::Dialling);
    poll();
    EXPECT_EQ(store().MonitorState.BytesRcvdCurrent, 1000);
    // A zero total shows that nothing was folded while the first line is still up.
    EXPECT_EQ(store().MonitorState.BytesRcvdTotal, Fixed64());
    setCounters(up, 150, 1500, 6000);
    clock.advanceMs(1000);
    poll();
    // Folding at the first poll and counting on would give 1000 + 1500 = 2500.
    EXPECT_EQ(recordedRcvd(), 1500);
    EXPECT_EQ(recordedSent(), 150);
    EXPECT_EQ(recordedDuration(), 6000);
    EXPECT_TRUE(store().MonitorState.ConnectionActive);
    EXPECT_GE(ui.count(QStringLiteral("UpdateGUI")), 4);
}

TEST_F(Poll, AReplacedConnectionKeepsItsLastPolledValues)
{
    // Monitoring is off while the first connection ends and another one starts.
    backend->addLink(1, "first", LinkState::Connected, 100, 1000, 5000);
    poll();
    // The first line vanishes and the second appears between two polls, so no poll sees a moment
    // without a connection.
    backend->links.clear();
    backend->addLink(2, "second", LinkState::Connected, 10, 20, 30);
    clock.advanceMs(1000);
    poll();
    // The last polled 1000 is kept and the new line's 20 are added. The duration works the same
    // way, 5000 + 30, although the clock moved by 1000 ms.
    EXPECT_EQ(recordedRcvd(), 1020);
    EXPECT_EQ(recordedSent(), 110);
    EXPECT_EQ(recordedDuration(), 5030);
    // Unchanged counters on a further poll must not fold the first line again.
    poll();
    EXPECT_EQ(recordedRcvd(), 1020);
}

TEST_F(Poll, CountersThatStartAgainOnTheSameConnectionAreFoldedFirst)
{
    auto& l = backend->addLink(1, "a", LinkState::Connected, 100, 1000, 5000);
    poll();
    // The id is the same but the counters fell, so the old figures are folded and the new ones
    // count from zero: 1000 + 50 received, 100 + 5 sent, 5000 + 500 ms.
    setCounters(l, 5, 50, 500);
    clock.advanceMs(1000);
    poll();
    EXPECT_EQ(recordedRcvd(), 1050);
    EXPECT_EQ(recordedSent(), 105);
    EXPECT_EQ(recordedDuration(), 5500);
}

TEST_F(Poll, TwoConnectedConnectionsAreBothHandledAndEachCountedOnce)
{
    backend->addLink(1, "a", LinkState::Connected, 10, 100, 1000);
    backend->addLink(2, "b", LinkState::Connected, 20, 200, 2000);
    EXPECT_TRUE(UpdateStats());
    EXPECT_EQ(ui.count(QStringLiteral("SetActiveConnection(0)")), 1);
    EXPECT_EQ(ui.count(QStringLiteral("SetActiveConnection(1)")), 1);
    EXPECT_EQ(store().MonitorState.BytesRcvdCurrent, 200); // the last one's figures stand for the window
    // More polls with the same counters; adding a line's full figures on each pass would show
    // here.
    for (int i = 0; i < 3; ++i)
        poll();
    EXPECT_EQ(recordedRcvd(), 300);
    EXPECT_EQ(recordedSent(), 30);
    EXPECT_EQ(recordedDuration(), 2000); // online time: both were up at once

    // The second one ends: what both carried stays, the first one's counters now stand.
    backend->links.pop_back();
    poll();
    // The current share drops from 200 to 100 as the display changes to the first line, so the
    // total has to make up the other 200 for the sum to stay at 300.
    EXPECT_EQ(recordedRcvd(), 300);
    EXPECT_EQ(store().MonitorState.BytesRcvdCurrent, 100);
}

TEST_F(Poll, TheLimitsAndTheTickerSeeEveryConnectionOnce)
{
    store().Settings.TransferTicker = 1;
    store().Settings.TransferTickerValue = 1; // a balloon every megabyte
    store().Settings.TransferLimit = 1;
    store().Settings.TransferLimitValue = Fixed64::fromInt(1000000);
    store().Settings.TransferLimitWarning = 1;
    store().Settings.TransferLimitHangUp = 1;
    // Carries 600000 bytes in both directions together, below the limit and the ticker step, which
    // are both one million.
    auto& a = backend->addLink(1, "a", LinkState::Connected, 100000, 500000, 1000);
    poll();
    backend->addLink(2, "b", LinkState::Connected, 50000, 50000, 1000);
    poll();
    setCounters(a, 100000, 600000, 2000);
    poll();
    // 700000 from the first line and 100000 from the second. Adding the first one again would
    // already pass the million and set off the balloon, the warning and the hang-up.
    EXPECT_EQ(recordedRcvd() + recordedSent(), 800000);
    EXPECT_TRUE(ui.balloons.empty());
    EXPECT_EQ(ui.count(QStringLiteral("ShowLimitWarning")), 0);
    EXPECT_TRUE(backend->hungUp.empty());

    // Past the megabyte, once: one balloon with the true total, the warning, both hung up.
    setCounters(a, 100000, 900000, 3000);
    poll();
    ASSERT_EQ(ui.balloons.size(), 1u);
    EXPECT_TRUE(ui.balloons[0].message.endsWith(QStringLiteral("1100000 bytes transferred in total.")))
        << ui.balloons[0].message.toStdString();
    EXPECT_EQ(ui.count(QStringLiteral("ShowLimitWarning")), 1);
    // Both lines are hung up, in list order, including the one that stayed small; the limit
    // applies to the sum.
    EXPECT_EQ(backend->hungUp, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_FALSE(store().MonitorState.ConnectionActive);
}

TEST_F(Poll, TicksDuringAnOpenBoxAreSkipped)
{
    store().MonitorState.FirstPoll = true;
    backend->addLink(7, "MyISP", LinkState::Connected, 10, 20, 30);
    int nestedTicks = 0;
    // Called while the question is open, as timer events would arrive then; both ticks must return
    // without touching the back end.
    boxes.onShow = [&](const ShownBox&) {
        ++nestedTicks;
        timUpdateStats_Timer();
        timUpdateStats_Timer();
    };
    poll();
    EXPECT_EQ(nestedTicks, 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
    // The outer poll alone listed the connections.
    EXPECT_EQ(backend->connectionsCalls, 1);
    boxes.onShow = nullptr;
    poll();
    // Once the box is closed the block is lifted and an ordinary poll lists them again.
    EXPECT_EQ(backend->connectionsCalls, 2);
}

// The first poll's question may stay open for as long as the user is away; the line carries on
// meanwhile, and the pass after the answer counts all of it. A kill right then must not lose
// it: the journal holds it after that pass, not up to 10 s later.
TEST_F(Poll, TrafficCountedAfterTheQuestionWasOpenReachesTheJournalAtOnce)
{
    store().Settings.RefreshInterval = 1000;
    // Started after the interval is set and before the first poll, so the journal covers the
    // figures from the beginning.
    StartCrashJournal();
    store().MonitorState.FirstPoll = true;
    auto& l = backend->addLink(7, "MyISP", LinkState::Connected, 100, 1000, 1000);
    boxes.answerNext(MsgAnswer::Yes);
    // Moves the clock a minute ahead but leaves the counters alone: the poll has read them before
    // the box opened.
    boxes.onShow = [&](const ShownBox&) { clock.advanceMs(60000); };
    poll();
    boxes.onShow = nullptr;
    std::optional<JournalEntry> entry = ParseJournal(readFile(JournalPath()));
    ASSERT_TRUE(entry);
    // Holds the 1000 bytes read before the question, not yet the traffic of the minute it stayed
    // open.
    EXPECT_EQ(entry->rcvd, Fixed64::fromInt(1000));

    clock.advanceMs(1000);
    // 1000 ms before the box, 60000 during it and 1000 after make 62000.
    setCounters(l, 6200, 62000, 62000); // the minute of the open box
    poll();
    entry = ParseJournal(readFile(JournalPath()));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->rcvd, Fixed64::fromInt(62000));
    EXPECT_EQ(entry->duration, Fixed64::fromInt(62000));

    // Then the usual pace again: the next second waits for the interval.
    clock.advanceMs(1000);
    setCounters(l, 6300, 63000, 63000);
    poll();
    // The journal still shows 62000 although 63000 are counted; a second after the last write is
    // too soon for another.
    EXPECT_EQ(ParseJournal(readFile(JournalPath()))->rcvd, Fixed64::fromInt(62000));
}

TEST_F(Poll, RemoteAccessFailuresAreShownAndSwitchMonitoringOff)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedBackend&)> arrange;
        QString firstLine;
        // How many boxes begin with that line; a failed enumeration is reported twice, the other
        // two once.
        int boxes;
    } cases[] = {
        {"status", [](ScriptedBackend& b) { b.addLink(1, "a").stateError = 901; },
         QStringLiteral("Error: RasGetConnectStatus failed with 901:"), 1},
        {"statistics", [](ScriptedBackend& b) { b.addLink(1, "a").statisticsError = 606; },
         QStringLiteral("Error: RasGetConnectionStatistics failed with 606:"), 1},
        {"enumeration", [](ScriptedBackend& b) { b.connectionsError = 711; },
         QStringLiteral("Error: RasEnumConnections failed with 711:"), 2},
    };
    for (const Case& c : cases) {
        // A new back end for each case, with the fixture's pointer moved to it, so the previous
        // error and links are gone.
        backend = &InstallScriptedBackend();
        boxes.clear();
        ui.calls.clear();
        // The case before has switched monitoring off, and the poll under test needs it on.
        store().MonitorState.MonitoringActive = true;
        c.arrange(*backend);
        EXPECT_FALSE(UpdateStats()) << c.name;
        EXPECT_EQ(boxes.countContaining(c.firstLine), c.boxes) << c.name;
        // The window is told once, in addition to the flag in the store.
        EXPECT_EQ(ui.count(QStringLiteral("ToggleMonitoringActive(false)")), 1) << c.name;
        EXPECT_FALSE(store().MonitorState.MonitoringActive);
    }
}

TEST_F(Poll, AFailedStatusDoesNotFoldTheCountersOfAConnectionThatMayBeUp)
{
    auto& l = backend->addLink(1, "a", LinkState::Connected, 10, 100, 1000);
    backend->addLink(2, "b", LinkState::Disconnected);
    poll();
    // With the first line's status unreadable, the one state still known is the other line's
    // Disconnected, which must not be taken as a sign that no connection is left.
    l.stateError = 901;
    poll();
    EXPECT_EQ(store().MonitorState.BytesRcvdCurrent, 100);
    // Folding here would count the 100 bytes again if the line turned out to be still up.
    EXPECT_EQ(store().MonitorState.BytesRcvdTotal, Fixed64());
}

TEST_F(Poll, AConnectionGoneBetweenTheListAndTheReadHasHungUp)
{
    // 601: the handle names no connection any more (an adapter unplugged a moment ago).
    for (const bool inStatus : {true, false}) {
        backend = &InstallScriptedBackend();
        ResetPollState();
        store().MonitorState = MonitorStateRecord{};
        store().MonitorState.MonitoringActive = true;
        store().MonitorState.FirstPoll = false;
        boxes.clear();
        ui.calls.clear();
        auto& gone = backend->addLink(1, "a", LinkState::Connected, 10, 100, 1000);
        backend->addLink(2, "b", LinkState::Connected, 1, 5, 1000);
        poll();
        (inStatus ? gone.stateError : gone.statisticsError) = 601;
        backend->link(2)->counters.bytesRcvd = 7;
        poll();
        // Unlike the failures above, this code is an ordinary hang-up: no box, and monitoring
        // stays on.
        EXPECT_TRUE(boxes.shown.empty()) << inStatus;
        EXPECT_TRUE(store().MonitorState.MonitoringActive) << inStatus;
        // What it counted stays counted, and the other line counts on.
        EXPECT_EQ(store().MonitorState.RecordedRcvd(), Fixed64::fromInt(107)) << inStatus;
    }
}

} // namespace
} // namespace nettal::test
