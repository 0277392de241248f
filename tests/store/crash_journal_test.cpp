#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/transfer_records.h"
#include "support/store_fixture.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nettal::test {
namespace {

// The id of a process that has ended.
qint64 DeadProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        _exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

qint64 Ended()
{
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
    }
    void count(std::int64_t rcvd)
    {
        MonitorState.BytesRcvdCurrent = rcvd;
        MonitorState.DurationCurrent = rcvd * 10;
    }
    std::optional<JournalEntry> journal() const { return ParseJournal(readFile(JournalPath())); }
    JournalEntry entry(std::int64_t sent, const QDateTime& moment) const
    {
        return JournalEntry{Fixed64::fromInt(sent),
                            Fixed64::fromInt(2),
                            Fixed64::fromInt(3),
                            QStringLiteral("10.1.2.3"),
                            moment,
                            Ended()};
    }
    const QDateTime before = QDateTime(QDate(2024, 3, 18), QTime(20, 0, 0));
};

TEST_F(CrashJournalTest, WrittenWhenTheTotalsChangedAtMostEveryTenSeconds)
{
    UpdateCrashJournal();
    EXPECT_FALSE(QFile::exists(JournalPath())) << "nothing counted yet";

    count(100);
    UpdateCrashJournal(); // the first change is written at once
    ASSERT_TRUE(journal());
    EXPECT_EQ(journal()->rcvd, Fixed64::fromInt(100));
    EXPECT_EQ(journal()->moment, clock.now());

    const struct {
        qint64 afterMs;
        std::int64_t rcvd;
        std::int64_t written;
    } steps[] = {
        {1000, 200, 100}, // within 10 s of the last write
        {8999, 300, 100},  {1, 400, 400}, // 10 s on: the latest values
        {30000, 400, 400}, // unchanged: nothing to write
        {0, 500, 500}, // changed, and the last write is 30 s old
    };
    for (const auto& s : steps) {
        clock.advanceMs(s.afterMs);
        count(s.rcvd);
        UpdateCrashJournal();
        ASSERT_TRUE(journal());
        EXPECT_EQ(journal()->rcvd, Fixed64::fromInt(s.written)) << s.rcvd;
        EXPECT_EQ(journal()->duration, Fixed64::fromInt(s.written * 10));
    }
    RemoveCrashJournal();
    EXPECT_FALSE(QFile::exists(JournalPath()));
}

TEST_F(CrashJournalTest, ADamagedJournalIsNotRead)
{
    const QByteArray whole = JournalText(entry(1, before));
    EXPECT_EQ(ParseJournal(whole), entry(1, before));
    QByteArray flipped = whole;
    flipped[flipped.indexOf("Sent=1") + 5] = '7';
    for (const QByteArray& damaged : {whole.left(whole.size() - 3), flipped, QByteArray(), QByteArray("[Journal]\n")})
        EXPECT_FALSE(ParseJournal(damaged)) << damaged.constData();
}

TEST_F(CrashJournalTest, ALeftJournalBecomesARecordNamedByItsMoment)
{
    writeIni("[Settings]\r\nLastState=r1\r\nDateStamp1=r1\r\nLastDateStamp=1\r\nIsLocked=1\r\n[r1]\r\nSent=1\r\n");
    writeFile(JournalPath(), JournalText(entry(40, before)));
    ASSERT_TRUE(LoadState());
    const std::optional<JournalRecovery> recovery = RecoverCrashJournal();
    ASSERT_TRUE(recovery);
    EXPECT_TRUE(recovery->recorded);
    EXPECT_EQ(recovery->entry, entry(40, before));
    EXPECT_FALSE(QFile::exists(JournalPath()));
    EXPECT_EQ(GetNumRecords(), 2);
    EXPECT_EQ(GetDate(2), RecordSectionName(before, platform().locale));
    EXPECT_EQ(GetBytesSent(2), Fixed64::fromInt(40));
    EXPECT_EQ(GetIPAddress(2), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(MonitorState.RecordedSent(), Fixed64::fromInt(40));
    EXPECT_EQ(MonitorState.RecordedDuration(), Fixed64::fromInt(3));
    EXPECT_TRUE(readIni().contains("IsLocked=1\r\n"));

    // Totals of 0 after a reset are kept too: without them the next start would load the
    // totals of before the reset.
    writeFile(JournalPath(), JournalText(JournalEntry{{}, {}, {}, QString(), before.addSecs(60), Ended()}));
    ASSERT_TRUE(RecoverCrashJournal());
    EXPECT_EQ(GetNumRecords(), 3);
    EXPECT_EQ(GetBytesSent(3), Fixed64());
    EXPECT_EQ(MonitorState.RecordedSent(), Fixed64());
}

TEST_F(CrashJournalTest, JournalsThatMustNotCountAreIgnored)
{
    const QString newest = RecordSectionName(before, platform().locale);
    const QByteArray file = "[Settings]\r\nLastState=" + newest.toLatin1() + "\r\nDateStamp1=" + newest.toLatin1()
        + "\r\nLastDateStamp=1\r\n[" + newest.toLatin1() + "]\r\nSent=40\r\nRcvd=2\r\nDuration=3\r\n";
    const struct {
        QByteArray journal;
        bool complains;
        const char* why;
    } cases[] = {
        {JournalText(entry(50, before.addSecs(-1))), true, "older than the newest record"},
        {JournalText(entry(50, before)), true, "of the newest record's own second (a save that was not removed)"},
        {JournalText(entry(50, before)).replace("Sent=50", "Sent=51"), true, "damaged"},
        {JournalText(entry(40, before.addSecs(60))), false, "the newest record holds its totals already"},
        {JournalText(JournalEntry{Fixed64::fromInt(50), {}, {}, QString(), before.addSecs(60), ::getppid()}), true,
         "its writer still runs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        restart();
        writeIni(file);
        writeFile(JournalPath(), c.journal);
        ASSERT_TRUE(LoadState());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(RecoverCrashJournal());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(!said.empty(), c.complains) << said;
        EXPECT_EQ(readIni(), file);
        EXPECT_EQ(QFile::exists(JournalPath()),
                  c.journal.contains(QByteArray("Writer=").append(QByteArray::number(::getppid()))));
        EXPECT_EQ(MonitorState.RecordedSent(), Fixed64::fromInt(40));
    }
}

TEST_F(CrashJournalTest, AJournalThatCannotBeRecordedYetIsKept)
{
    const QByteArray content = "[Settings]\r\nRefreshInterval=2000\r\n";
    writeIni(content);
    writeFile(JournalPath(), JournalText(entry(40, before)));
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0444), 0);
    ASSERT_TRUE(LoadState());
    const std::optional<JournalRecovery> recovery = RecoverCrashJournal();
    ASSERT_TRUE(recovery);
    EXPECT_FALSE(recovery->recorded);
    EXPECT_EQ(MonitorState.RecordedSent(), Fixed64::fromInt(40)); // counting goes on from them
    EXPECT_EQ(readIni(), content);
    EXPECT_TRUE(QFile::exists(JournalPath()));
}

} // namespace
} // namespace nettal::test
