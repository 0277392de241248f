#include "platform/platform.h"
#include "platform/proc_stat.h"
#include "store/crash_journal.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_accounting.h"
#include "store/transfer_records.h"
#include "support/store/store_fixture.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nettal::test {
namespace {

// The id of a process that has ended.
qint64 DeadProcess()
{
    // The child leaves by _exit, so that it runs none of the test program's exit handlers. It has
    // to be waited for as well: until then it is a zombie and its id still counts as in use.
    const pid_t child = ::fork();
    if (child == 0)
        _exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

qint64 Ended()
{
    // One fork serves the whole run, and entries made at different times name the same writer.
    static const qint64 pid = DeadProcess();
    return pid;
}

class CrashJournalTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        clock.set(QDateTime(QDate(2024, 3, 18), QTime(21, 7, 5)));
        ResetCrashJournal();
        newest = RecordSectionName(before, platform().locale);
        file = "[Settings]\r\nLastState=" + newest.toLatin1() + "\r\nDateStamp1=" + newest.toLatin1()
            + "\r\nLastDateStamp=1\r\nTransferResetLast=" + DateTimeToText(period, platform().locale).toLatin1()
            + "\r\nIsLocked=1\r\n[" + newest.toLatin1() + "]\r\nSent=40\r\nRcvd=2\r\nDuration=3\r\n";
    }
    void count(std::int64_t rcvd)
    {
        store().MonitorState.BytesRcvdCurrent = rcvd;
        store().MonitorState.DurationCurrent = rcvd * 10;
    }
    std::optional<JournalEntry> journal() const { return ParseJournal(readFile(JournalPath())); }
    enum class After { Waits, Stops, Exits };
    // A child process that writes a journal of its own (70 bytes sent) and then waits, stops or
    // exits unreaped; returns once the journal is written (-1 when the fork failed).
    pid_t forkJournalWriter(After after) const
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return -1;
        const pid_t writer = ::fork();
        if (writer == 0) {
            const QByteArray text = JournalText(WithThisWriter(entry(70, before.addSecs(60))));
            QFile f(JournalPath());
            if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
                _exit(1);
            f.close();
            ::close(ready[0]);
            (void)::write(ready[1], "x", 1);
            if (after == After::Stops)
                ::raise(SIGSTOP);
            if (after != After::Exits)
                ::pause();
            _exit(0);
        }
        ::close(ready[1]);
        char x = 0;
        if (writer > 0 && ::read(ready[0], &x, 1) != 1)
            ADD_FAILURE() << "the writer did not say it wrote";
        ::close(ready[0]);
        return writer;
    }
    // A journal of this settings file, its period and its newest record, by a run that ended.
    JournalEntry entry(std::int64_t sent, const QDateTime& moment) const
    {
        JournalEntry e;
        e.sent = Fixed64::fromInt(sent);
        e.rcvd = Fixed64::fromInt(2);
        e.duration = Fixed64::fromInt(3);
        e.ipAddress = QStringLiteral("10.1.2.3");
        e.moment = moment;
        e.writer = Ended();
        e.file = iniPath();
        e.period = period;
        e.baseRecord = 1;
        e.baseName = newest;
        return e;
    }
    QStringList keptAside() const
    {
        return QDir(folder()).entryList({QStringLiteral("Nettal.ini.journal.kept-*")}, QDir::Files);
    }
    const QDateTime before = QDateTime(QDate(2024, 3, 18), QTime(20, 0, 0));
    const QDateTime period = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    QString newest;
    QByteArray file;
};

// Loss bounded in time: whatever the poll interval, the journal never lags the counted figures
// by more than 10 s; at polls of 10 s and more every poll writes.
TEST_F(CrashJournalTest, WrittenAtTheFirstPollOrByItsTimerWithinTenSeconds)
{
    UpdateCrashJournal();
    EXPECT_FALSE(QFile::exists(JournalPath())) << "nothing counted yet";
    count(100);
    UpdateCrashJournal(); // the first change is written at once
    ASSERT_TRUE(journal());
    EXPECT_EQ(journal()->rcvd, Fixed64::fromInt(100));
    EXPECT_EQ(journal()->moment, clock.now());
    EXPECT_EQ(journal()->file, iniPath());

    const struct {
        std::int32_t pollMs;
        qint64 afterMs;
        std::int64_t rcvd;
        bool timer; // the journal's timer comes due after the poll
        std::int64_t written;
    } steps[] = {
        {1000, 1000, 200, false, 100}, // 1 s on: the next poll is early enough
        {1000, 7999, 300, false, 100}, // 9 s on: still
        {1000, 1000, 400, false, 400}, // 10 s on: written
        {1000, 30000, 400, false, 400}, // unchanged: nothing to write
        {5000, 5000, 500, false, 500}, // changed, the last write 35 s old
        {5000, 5000, 600, false, 500}, // 5 s on: the poll at 10 s comes in time
        {10000, 1, 700, false, 700}, // 10 s polls: every poll writes
        {1000, 2000, 800, true, 800}, // the polls stop (a box, monitoring off): the timer writes
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.rcvd);
        store().Settings.RefreshInterval = s.pollMs;
        clock.advanceMs(s.afterMs);
        count(s.rcvd);
        UpdateCrashJournal();
        if (s.timer) {
            EXPECT_EQ(journal()->rcvd, Fixed64::fromInt(s.written - 100));
            const std::optional<std::int64_t> due = CrashJournalDueAtMs();
            ASSERT_TRUE(due);
            EXPECT_EQ(*due - clock.monotonicMs(), 8000);
            clock.advanceMs(7999);
            CrashJournalTimerDue();
            EXPECT_EQ(journal()->rcvd, Fixed64::fromInt(s.written - 100)) << "not due yet";
            clock.advanceMs(1);
            CrashJournalTimerDue();
        }
        ASSERT_TRUE(journal());
        EXPECT_EQ(journal()->rcvd, Fixed64::fromInt(s.written));
        EXPECT_EQ(journal()->duration, Fixed64::fromInt(s.written * 10));
    }
    EXPECT_FALSE(CrashJournalDueAtMs());
    RemoveCrashJournal();
    EXPECT_FALSE(QFile::exists(JournalPath()));
}

TEST_F(CrashJournalTest, ADamagedJournalIsNotReadAndAWholeOneReadsBackAsWritten)
{
    JournalEntry odd = entry(1, before);
    odd.file = QStringLiteral("/a folder/with\na line break/Nettal.ini");
    odd.baseName = QStringLiteral("18.3.2024|8:00:00 PM");
    odd.writerBoot = "0b1c";
    odd.writerStart = 12345;
    const QByteArray whole = JournalText(odd);
    EXPECT_EQ(ParseJournal(whole), odd);
    QByteArray flipped = whole;
    flipped[flipped.indexOf("Sent=1") + 5] = '7';
    // Edited with a right check: a figure's line twice, in place of a missing one or not.
    const QByteArray body = whole.left(whole.indexOf("Check="));
    const auto checked = [](const QByteArray& text) -> QByteArray {
        return text + "Check=" + QByteArray::number(JournalChecksum(text), 16) + '\n';
    };
    const qsizetype moment = body.indexOf("Moment=");
    QByteArray doubledInsteadOfMoment = body;
    doubledInsteadOfMoment.replace(moment, body.indexOf('\n', moment) - moment, "Sent=1");
    for (const QByteArray& damaged : {whole.left(whole.size() - 3), flipped, QByteArray(), QByteArray("[Journal]\n"),
                                      checked(doubledInsteadOfMoment), checked(body + QByteArray("Rcvd=5\n"))})
        EXPECT_FALSE(ParseJournal(damaged)) << damaged.constData();
    EXPECT_EQ(ParseJournal(checked(body)), odd);
}

// After the first write of a run the journal is written in place, its two slots in turn: the
// file stays the same, and a write cut short leaves the slot before it to be read.
TEST_F(CrashJournalTest, WritesFillTwoSlotsInTurnAndACutOneLeavesTheOtherWhole)
{
    const auto stampOf = [] { return platform().fileSystem->stamp(JournalPath()); };
    for (const std::int64_t rcvd : {100, 200, 300}) {
        count(rcvd);
        ASSERT_TRUE(WriteCrashJournal());
    }
    const std::optional<FileStamp> first = stampOf();
    ASSERT_TRUE(first);
    ASSERT_TRUE(journal());
    EXPECT_EQ(journal()->rcvd, Fixed64::fromInt(300));
    EXPECT_EQ(journal()->sequence, 3u);
    count(400);
    ASSERT_TRUE(WriteCrashJournal());
    EXPECT_EQ(stampOf()->inode, first->inode) << "written in place";
    EXPECT_EQ(stampOf()->size, first->size);
    EXPECT_EQ(journal()->rcvd, Fixed64::fromInt(400));

    // The fourth write went to the second slot: cut it, and the third is what is left.
    QByteArray text = readFile(JournalPath());
    const qsizetype second = text.size() / 2;
    text[text.indexOf("Rcvd=", second) + 5] = '9';
    writeFile(JournalPath(), text);
    ASSERT_TRUE(journal());
    EXPECT_EQ(journal()->rcvd, Fixed64::fromInt(300));

    // Another file in its place (here one slot of another run): the next write begins anew.
    writeFile(JournalPath(), JournalText(entry(70, before)));
    count(500);
    ASSERT_TRUE(WriteCrashJournal());
    EXPECT_EQ(journal()->rcvd, Fixed64::fromInt(500));
    EXPECT_EQ(journal()->sequence, 1u);
    EXPECT_EQ(readFile(JournalPath()).count("[Journal]"), 1);
}

// Every journal a start can find: what is applied, what is kept aside under another name,
// and what the user is told.
TEST_F(CrashJournalTest, EveryJournalIsAppliedOrKeptAsideAndExplained)
{
    using Outcome = JournalRecovery::Outcome;
    const JournalEntry mine = entry(50, before.addSecs(60));
    JournalEntry reused = WithThisWriter(mine); // a live id, but of another process now
    reused.writer = ::getppid();
    // A start the parent does not have: it may have started in the same clock tick as this test.
    QFile parentStat(QStringLiteral("/proc/%1/stat").arg(reused.writer));
    ASSERT_TRUE(parentStat.open(QIODevice::ReadOnly));
    const std::optional<ProcStat> parent = ParseProcStat(parentStat.readAll());
    ASSERT_TRUE(parent);
    reused.writerStart = parent->start + 1;
    JournalEntry otherFile = mine;
    otherFile.file = QStringLiteral("/elsewhere/Nettal.ini");
    JournalEntry oldPeriod = mine;
    oldPeriod.period = period.addMonths(-1);
    JournalEntry newPeriod = mine;
    newPeriod.period = period.addMonths(1);
    JournalEntry otherRecord = mine;
    otherRecord.baseName = QStringLiteral("not|this one");
    JournalEntry earlierVersion = mine;
    earlierVersion.file.clear();
    JournalEntry savedAlready = mine;
    savedAlready.baseRecord = 0;
    savedAlready.baseName.clear();
    savedAlready.sent = Fixed64::fromInt(30);
    JournalEntry reset = mine;
    reset.sent = reset.rcvd = reset.duration = Fixed64();
    reset.resetSince = true;
    JournalEntry lowerWithoutReset = reset;
    lowerWithoutReset.resetSince = false;
    JournalEntry lowerInANewPeriod = newPeriod;
    lowerInANewPeriod.sent = Fixed64::fromInt(5);
    JournalEntry negativeSent = mine;
    negativeSent.sent = Fixed64::fromInt(-5000000);
    JournalEntry negativeDuration = mine;
    negativeDuration.duration = Fixed64::fromInt(-5000000);
    JournalEntry tooLarge = mine;
    tooLarge.sent = tooLarge.rcvd = Fixed64::fromRaw(std::numeric_limits<std::int64_t>::max() / 2 + 1);
    const struct {
        const char* what;
        QByteArray journal;
        Outcome outcome;
        const char* told; // a part of the start message
        std::int64_t sent; // the totals counting goes on from
        int records; // in the settings file afterwards
    } cases[] = {
        {"its own file, period and record", JournalText(mine), Outcome::Applied, "have been recovered", 50, 2},
        {"its writer's id lives on in another process", JournalText(reused), Outcome::Applied, "have been recovered",
         50, 2},
        {"older than the newest record (the clock set back an hour)", JournalText(entry(50, before.addSecs(-3600))),
         Outcome::Applied, "The clock was set back", 50, 2},
        {"dated in the future (the clock was ahead)", JournalText(entry(50, clock.now().addDays(1))), Outcome::Applied,
         "its record is dated now", 50, 2},
        {"of a reset that the file does not know yet", JournalText(newPeriod), Outcome::Applied,
         "the settings file knows it now", 50, 2},
        {"totals of 0 after a reset made in memory", JournalText(reset), Outcome::Applied, "have been recovered", 0, 2},
        {"lower totals of a reset the file does not know yet", JournalText(lowerInANewPeriod), Outcome::Applied,
         "the settings file knows it now", 5, 2},
        {"totals of 0 without a reset", JournalText(lowerWithoutReset), Outcome::KeptAside,
         "its totals are lower than those of the settings file (sent 40, received 2, online 0:00:00)", 40, 1},
        {"lower totals without a reset", JournalText(entry(5, before.addSecs(60))), Outcome::KeptAside,
         "its totals are lower than those of the settings file", 40, 1},
        {"negative totals", JournalText(negativeSent), Outcome::KeptAside, "its totals are negative", 40, 1},
        {"a negative duration, shown with one sign", JournalText(negativeDuration), Outcome::KeptAside,
         "online -1:23:20.", 40, 1},
        {"totals whose sum cannot be held", JournalText(tooLarge), Outcome::KeptAside,
         "its totals are too large to hold", 40, 1},
        {"written for another settings file", JournalText(otherFile), Outcome::KeptAside,
         "written for another settings file, /elsewhere/Nettal.ini", 40, 1},
        {"of the period before the last reset", JournalText(oldPeriod), Outcome::KeptAside,
         "but the totals were reset on", 40, 1},
        {"continuing a record the file does not hold", JournalText(otherRecord), Outcome::KeptAside,
         "does not hold the record it continues", 40, 1},
        {"of an earlier version, naming no file", JournalText(earlierVersion), Outcome::KeptAside,
         "does not name the settings file", 40, 1},
        {"damaged", JournalText(mine).replace("Sent=50", "Sent=51"), Outcome::KeptAside, "damaged", 40, 1},
        {"saved after it was written (a kill after the shutdown's save)", JournalText(savedAlready),
         Outcome::AlreadySaved, "Nothing had to be recovered", 40, 1},
    };
    for (const mode_t mask : {mode_t{022}, mode_t{077}})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", umask 0" << std::oct << mask);
            const mode_t oldMask = ::umask(mask);
            restart();
            for (const QString& name : keptAside())
                QFile::remove(folder() + QLatin1Char('/') + name);
            QFile::remove(iniPath());
            writeIni(file);
            writeFile(JournalPath(), c.journal);
            ASSERT_TRUE(LoadState());
            testing::internal::CaptureStderr();
            const JournalRecovery recovery = RecoverCrashJournal();
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(recovery.outcome, c.outcome);
            const QString told = RecoveryMessage(true, recovery).join(QLatin1Char('\n'));
            EXPECT_TRUE(told.startsWith(QStringLiteral("The last run of Nettal did not end properly.")))
                << told.toStdString();
            EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();
            EXPECT_EQ(store().MonitorState.RecordedSent(), Fixed64::fromInt(c.sent));
            ClearProfileCache();
            EXPECT_EQ(GetNumRecords(), c.records);
            EXPECT_FALSE(QFile::exists(JournalPath()));
            if (c.outcome == Outcome::KeptAside) {
                ASSERT_EQ(keptAside().size(), 1);
                EXPECT_TRUE(told.contains(QStringLiteral("It has been kept as ") + folder() + QLatin1Char('/')
                                          + keptAside().front()));
                EXPECT_EQ(readFile(folder() + QLatin1Char('/') + keptAside().front()), c.journal);
                EXPECT_EQ(readIni(), file);
                EXPECT_EQ(told.contains(QStringLiteral("It holds the totals counted up to")),
                          ParseJournal(c.journal).has_value())
                    << told.toStdString();
            } else {
                EXPECT_TRUE(keptAside().isEmpty());
            }
            // Whatever was written, the settings file keeps the mode it had.
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(iniPath()).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
            ::umask(oldMask);
        }
    // The record of a journal dated in the future is dated now, so the next one is not older.
    restart();
    writeIni(file);
    writeFile(JournalPath(), JournalText(entry(50, clock.now().addDays(1))));
    ASSERT_TRUE(LoadState());
    RecoverCrashJournal();
    EXPECT_EQ(GetDate(2), RecordSectionName(clock.now(), platform().locale));
    JournalEntry next = entry(60, clock.now().addSecs(30));
    next.baseRecord = 2;
    next.baseName = GetDate(2);
    writeFile(JournalPath(), JournalText(next));
    EXPECT_EQ(RecoverCrashJournal().outcome, Outcome::Applied);
    EXPECT_EQ(GetNumRecords(), 3);

    // A reset the journal knew and the file did not is in the file now.
    restart();
    writeIni(file);
    writeFile(JournalPath(), JournalText(newPeriod));
    ASSERT_TRUE(LoadState());
    RecoverCrashJournal();
    EXPECT_EQ(store().Settings.TransferResetLast, newPeriod.period);
    EXPECT_TRUE(readIni().contains(
        QByteArray("TransferResetLast=" + DateTimeToText(newPeriod.period, platform().locale).toLocal8Bit() + "\r\n")));
}

// A second Nettal on this file that still runs writes the journal: it is left as it is, and
// this run writes none of its own over it.
TEST_F(CrashJournalTest, AJournalOfANettalThatStillRunsIsLeftAlone)
{
    writeIni(file);
    const pid_t other = forkJournalWriter(After::Waits);
    ASSERT_GT(other, 0);
    const QByteArray written = readFile(JournalPath());

    ASSERT_TRUE(LoadState());
    EXPECT_TRUE(CrashJournalWriterRuns());
    testing::internal::CaptureStderr();
    const JournalRecovery recovery = RecoverCrashJournal();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(recovery.outcome, JournalRecovery::Outcome::LeftAlone);
    EXPECT_TRUE(RecoveryMessage(false, recovery)
                    .join(QLatin1Char(' '))
                    .contains(QStringLiteral("is written by another Nettal that runs (process %1)").arg(other)));
    StartCrashJournal();
    count(500);
    UpdateCrashJournal();
    RemoveCrashJournal();
    EXPECT_EQ(readFile(JournalPath()), written);
    EXPECT_EQ(readIni(), file);

    // Once it has ended, its journal is applied like any other.
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    restart();
    ASSERT_TRUE(LoadState());
    EXPECT_FALSE(CrashJournalWriterRuns());
    EXPECT_EQ(RecoverCrashJournal().outcome, JournalRecovery::Outcome::Applied);
    EXPECT_EQ(store().MonitorState.RecordedSent(), Fixed64::fromInt(70));
}

// A writer counts as running while it runs or is stopped; one that has ended but is not reaped
// yet (a zombie) keeps its id and start time, and does not.
TEST_F(CrashJournalTest, AStoppedWriterRunsAZombieDoesNot)
{
    const struct {
        const char* what;
        After after;
        JournalRecovery::Outcome outcome;
    } cases[] = {
        {"writes and waits", After::Waits, JournalRecovery::Outcome::LeftAlone},
        {"writes and is stopped (SIGSTOP)", After::Stops, JournalRecovery::Outcome::LeftAlone},
        {"writes and exits, not reaped", After::Exits, JournalRecovery::Outcome::Applied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        QFile::remove(JournalPath());
        writeIni(file);
        const pid_t writer = forkJournalWriter(c.after);
        ASSERT_GT(writer, 0);
        // Until the child is in the state the case names.
        siginfo_t info{};
        if (c.after == After::Stops) {
            ASSERT_EQ(::waitid(P_PID, id_t(writer), &info, WSTOPPED | WNOWAIT), 0);
        }
        if (c.after == After::Exits) {
            ASSERT_EQ(::waitid(P_PID, id_t(writer), &info, WEXITED | WNOWAIT), 0);
        }

        ASSERT_TRUE(LoadState());
        EXPECT_EQ(CrashJournalWriterRuns(), c.outcome == JournalRecovery::Outcome::LeftAlone);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RecoverCrashJournal().outcome, c.outcome);
        testing::internal::GetCapturedStderr();
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    }
}

// A reset in memory is marked in the journal, so its lower totals are applied after a kill.
TEST_F(CrashJournalTest, AResetInMemoryIsMarkedAndItsTotalsApplied)
{
    writeIni(file);
    ASSERT_TRUE(LoadState());
    StartCrashJournal();
    EXPECT_FALSE(journal()->resetSince);
    ResetTransfers(true);
    count(3);
    ASSERT_TRUE(WriteCrashJournal());
    EXPECT_TRUE(journal()->resetSince);
    restart();
    ASSERT_TRUE(LoadState());
    EXPECT_EQ(RecoverCrashJournal().outcome, JournalRecovery::Outcome::Applied);
    EXPECT_EQ(store().MonitorState.RecordedRcvd(), Fixed64::fromInt(3));
    EXPECT_EQ(store().MonitorState.RecordedSent(), Fixed64());
}

TEST_F(CrashJournalTest, AJournalThatCannotBeRecordedYetIsKept)
{
    writeIni(file);
    writeFile(JournalPath(), JournalText(entry(45, before.addSecs(60))));
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0444), 0);
    ASSERT_TRUE(LoadState());
    const JournalRecovery recovery = RecoverCrashJournal();
    EXPECT_EQ(recovery.outcome, JournalRecovery::Outcome::Applied);
    EXPECT_FALSE(recovery.recorded);
    EXPECT_TRUE(
        RecoveryMessage(false, recovery).contains(QStringLiteral("the crash journal keeps them until they can.")));
    EXPECT_EQ(store().MonitorState.RecordedSent(), Fixed64::fromInt(45)); // counting goes on from them
    EXPECT_EQ(readIni(), file);
    EXPECT_TRUE(QFile::exists(JournalPath()));
}

} // namespace
} // namespace nettal::test
