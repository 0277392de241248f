/*
 * Tests how transfer totals become numbered records in the ini file and come back again. Tests set
 * the monitor totals and call SaveState, then check the raw file or the record readers, or they
 * write a file by hand and call LoadState or the readers on it. In the file, DateStampN in
 * [Settings] names the section that holds record N, and LastDateStamp gives the number of records.
 * Section names come from the clock, so the tests move it by hand when two saves need different
 * names.
 */
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/store_state.h"
#include "store/transfer_records.h"
#include "support/platform/faulty_file_system.h"
#include "support/store/store_fixture.h"

namespace nettal::test {
namespace {

class TransferRecordsTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The time is set after the base set-up, so each test starts from this known second.
        clock.set(QDateTime(QDate(2024, 3, 18), QTime(21, 7, 5)));
    }
    // Sets only the totals. A record holds exactly these numbers only while the Current and Offset
    // fields are zero.
    void setTotals(std::int64_t sent, std::int64_t rcvd, std::int64_t duration)
    {
        store().MonitorState.BytesSentTotal = Fixed64::fromInt(sent);
        store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(rcvd);
        store().MonitorState.DurationTotal = Fixed64::fromInt(duration);
    }
    // Works out the name from the present clock, so take it before advancing the clock if an
    // earlier record is meant.
    QString sectionNow() const { return RecordSectionName(clock.now(), platform().locale); }
};

TEST_F(TransferRecordsTest, ZeroTotalsWriteNoRecordButTheSettings)
{
    ASSERT_TRUE(SaveState());
    EXPECT_EQ(GetNumRecords(), 0);
    EXPECT_FALSE(readIni().contains("LastState"));
    // The settings are written even when all three totals are zero and no record is made.
    EXPECT_TRUE(readIni().contains("TransferTickerValue=100"));
}

TEST_F(TransferRecordsTest, ANewRecordAndItsBookkeeping)
{
    setTotals(1000, 2000, 3000);
    store().MonitorState.BytesSentCurrent = 5; // recorded value = total + current - offset
    store().MonitorState.BytesSentOffset = 2;
    store().MonitorState.IPAddress = QStringLiteral("192.168.0.7");
    ASSERT_TRUE(SaveState());
    const QByteArray name = sectionNow().toLocal8Bit();
    // Sent is 1000 + 5 - 2 = 1003. The new section stands before [Settings], whose first keys are
    // the record's bookkeeping.
    const QByteArray expectedStart = "[" + name
        + "]\r\nSent=1003\r\nRcvd=2000\r\nDuration=3000\r\nIPAddress=192.168.0.7\r\n"
          "[Settings]\r\nLastState="
        + name + "\r\nDateStamp1=" + name + "\r\nLastDateStamp=1\r\nUnitTransferCurrent=0\r\n";
    EXPECT_TRUE(readIni().startsWith(expectedStart)) << readIni().constData();
    EXPECT_EQ(GetNumRecords(), 1);
    EXPECT_EQ(GetDate(1), sectionNow());
    EXPECT_EQ(GetBytesSent(1), Fixed64::fromInt(1003));
    EXPECT_EQ(GetBytesRcvd(1), Fixed64::fromInt(2000));
    EXPECT_EQ(GetDuration(1), Fixed64::fromInt(3000));
    EXPECT_EQ(GetIPAddress(1), QStringLiteral("192.168.0.7"));
    // Record 2 does not exist yet: a number past the last record reads as zero or an empty string.
    EXPECT_EQ(GetBytesSent(2), Fixed64());
    EXPECT_EQ(GetDate(2), QString());

    // Unchanged totals a second time: no record.
    clock.advanceMs(60000);
    ASSERT_TRUE(SaveState());
    EXPECT_EQ(GetNumRecords(), 1);

    // Only a duration: a record; an empty address reads back empty.
    setTotals(0, 0, 1);
    // Left at 5 and 2, these would give 0 + 5 - 2 = 3 bytes sent, and the duration would no longer
    // be the only value.
    store().MonitorState.BytesSentCurrent = store().MonitorState.BytesSentOffset = 0;
    store().MonitorState.IPAddress.clear();
    ASSERT_TRUE(SaveState());
    EXPECT_EQ(GetNumRecords(), 2);
    EXPECT_EQ(GetDate(2), sectionNow());
    EXPECT_EQ(GetIPAddress(2), QString());
    EXPECT_EQ(GetDuration(2), Fixed64::fromInt(1));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TransferRecordsTest, TwoSavesInOneSecondShareTheirSection)
{
    setTotals(1, 2, 3);
    ASSERT_TRUE(SaveState());
    // Reading between the saves matters: the second read of record 1 must show the new value, not
    // the one already read.
    EXPECT_EQ(GetBytesSent(1), Fixed64::fromInt(1));
    setTotals(10, 20, 30);
    ASSERT_TRUE(SaveState());
    EXPECT_EQ(GetNumRecords(), 2);
    EXPECT_EQ(GetDate(1), GetDate(2));
    // Both date stamps name the one section, which the second save overwrote, so record 1 now
    // reads 10 instead of 1.
    EXPECT_EQ(GetBytesSent(1), Fixed64::fromInt(10));
    EXPECT_EQ(readIni().count(QByteArray("[" + sectionNow().toLocal8Bit() + "]")), 1);
}

TEST_F(TransferRecordsTest, TotalsBeyondThirtyTwoBitsSurviveARestart)
{
    const std::int64_t big = 6'000'000'000'000LL;
    setTotals(big, big + 1, big + 2);
    store().MonitorState.BytesRcvdCurrent = 5'000'000'000LL;
    ASSERT_TRUE(SaveState());
    restart();
    ASSERT_TRUE(LoadState());
    EXPECT_EQ(store().MonitorState.BytesSentTotal, Fixed64::fromInt(big));
    // The current count was added into the saved total, giving 6,005,000,000,001. It must
    // therefore load as zero, or those bytes would count twice.
    EXPECT_EQ(store().MonitorState.BytesRcvdTotal, Fixed64::fromInt(big + 1 + 5'000'000'000LL));
    EXPECT_EQ(store().MonitorState.DurationTotal, Fixed64::fromInt(big + 2));
    EXPECT_EQ(store().MonitorState.BytesRcvdCurrent, 0);
}

TEST_F(TransferRecordsTest, LoadStateTakesTheNewestRecord)
{
    writeIni("[Settings]\r\nLastState=b\r\nLastDateStamp=2\r\nDateStamp1=a\r\nDateStamp2=b\r\n"
             "[a]\r\nSent=1\r\nRcvd=1\r\nDuration=1\r\n[b]\r\nSent=7\r\nRcvd=8\r\nDuration=9\r\n");
    // A leftover count that LoadState has to clear, since the loaded total replaces it.
    store().MonitorState.BytesSentCurrent = 100;
    ASSERT_TRUE(LoadState());
    EXPECT_EQ(store().MonitorState.BytesSentTotal, Fixed64::fromInt(7));
    EXPECT_EQ(store().MonitorState.BytesSentCurrent, 0);
    EXPECT_EQ(store().MonitorState.DurationTotal, Fixed64::fromInt(9));

    // LastState names a section that is not there. The load still succeeds, without a message, and
    // the total goes from 7 back to zero.
    writeIni("[Settings]\r\nLastState=gone\r\n");
    ASSERT_TRUE(LoadState());
    EXPECT_EQ(store().MonitorState.BytesSentTotal, Fixed64());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TransferRecordsTest, ReadersFollowTheFileTheyAreGiven)
{
    const QString other = folder() + QStringLiteral("/Nettal.2024-1-1.ini");
    // Both files call their section r, so a reader that remembered sections by name alone would
    // return the wrong file's values.
    writeIni("[Settings]\r\nLastDateStamp=1\r\nDateStamp1=r\r\n[r]\r\nSent=1\r\nIPAddress=a\r\n");
    writeFile(other, "[Settings]\r\nLastDateStamp=1\r\nDateStamp1=r\r\n[r]\r\nSent=2\r\nIPAddress=b\r\n");
    store().IniFileName = iniPath();
    EXPECT_EQ(GetBytesSent(1), Fixed64::fromInt(1));
    store().IniFileName = other;
    EXPECT_EQ(GetBytesSent(1), Fixed64::fromInt(2));
    EXPECT_EQ(GetIPAddress(1), QStringLiteral("b"));
    // The same file changes under the same name: Sent must follow it to 3, and the address now
    // missing must read empty, not as the earlier b.
    writeFile(other, "[Settings]\r\nLastDateStamp=1\r\nDateStamp1=r\r\n[r]\r\nSent=3\r\n");
    EXPECT_EQ(GetBytesSent(1), Fixed64::fromInt(3));
    EXPECT_EQ(GetIPAddress(1), QString());
}

TEST_F(TransferRecordsTest, ReadersOfANamedFileLeaveTheProgramsFileInUse)
{
    const QString other = folder() + QStringLiteral("/Nettal.2024-1-1.ini");
    writeIni("[Settings]\r\nLastDateStamp=1\r\nDateStamp1=r\r\n[r]\r\nSent=1\r\nIPAddress=a\r\n");
    writeFile(other,
              "[Settings]\r\nLastDateStamp=2\r\nDateStamp1=r\r\nDateStamp2=s\r\n[r]\r\nSent=2\r\n"
              "Rcvd=5\r\nDuration=7\r\nIPAddress=b\r\n[s]\r\nSent=9\r\n");
    store().IniFileName = iniPath();
    EXPECT_EQ(GetNumRecords(other), 2);
    EXPECT_EQ(GetDate(other, 2), QStringLiteral("s"));
    EXPECT_EQ(GetBytesSent(other, 1), Fixed64::fromInt(2));
    EXPECT_EQ(GetBytesRcvd(other, 1), Fixed64::fromInt(5));
    EXPECT_EQ(GetDuration(other, 1), Fixed64::fromInt(7));
    EXPECT_EQ(GetIPAddress(other, 1), QStringLiteral("b"));
    // Reads of the two files in turn never mix their records.
    EXPECT_EQ(GetBytesSent(1), Fixed64::fromInt(1));
    EXPECT_EQ(GetBytesSent(other, 2), Fixed64::fromInt(9));
    EXPECT_EQ(GetIPAddress(1), QStringLiteral("a"));
    EXPECT_EQ(store().IniFileName, iniPath());
    // A null file name gives no records and does not fall back on IniFileName, whose file has one.
    EXPECT_EQ(GetNumRecords(QString()), 0);
    EXPECT_EQ(GetDate(QString(), 1), QString());
}

TEST_F(TransferRecordsTest, ReadersGiveEmptyResultsWithoutAFile)
{
    EXPECT_EQ(GetNumRecords(), 0);
    EXPECT_EQ(GetBytesSent(1), Fixed64());
    EXPECT_EQ(GetDuration(1), Fixed64());
    EXPECT_EQ(GetIPAddress(1), QString());
    EXPECT_EQ(GetDate(1), QString());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TransferRecordsTest, ARecordThatCannotBeWrittenFailsTheSaveAndSkipsTheSettings)
{
    setTotals(1, 2, 3);
    // The line break would put a second [Settings] line into the file, so the save is refused
    // before anything is written.
    store().MonitorState.IPAddress = QStringLiteral("10.0.0.1\n[Settings]");
    EXPECT_FALSE(SaveState());
    EXPECT_FALSE(QFile::exists(iniPath()));
}

// A shutdown on a file of many records costs one rewrite, not two dozen.
TEST_F(TransferRecordsTest, OneSaveRewritesTheFileOnce)
{
    QByteArray file = "[Settings]\r\n";
    QByteArray sections;
    for (int k = 1; k <= 2000; ++k) {
        // The number only makes each name unique; it need not be a real second. Record k holds
        // Sent=k, so a mixed-up record would show.
        const QByteArray name = "01.01.2020|00:00:" + QByteArray::number(k);
        file += "DateStamp" + QByteArray::number(k) + "=" + name + "\r\n";
        sections += "[" + name + "]\r\nSent=" + QByteArray::number(k) + "\r\nRcvd=0\r\nDuration=0\r\nIPAddress=\r\n";
    }
    // LastDateStamp has to come before the record sections to belong to [Settings].
    file += "LastDateStamp=2000\r\n" + sections;
    writeIni(file);
    FaultyFileSystem counting;
    // Put in place after the file is prepared, so the count covers the save alone: record,
    // bookkeeping and settings in one write.
    platform().fileSystem = &counting;
    setTotals(5000, 1, 1);
    ASSERT_TRUE(SaveState());
    EXPECT_EQ(counting.writes, 1);
    EXPECT_EQ(GetNumRecords(), 2001);
    EXPECT_EQ(GetBytesSent(2000), Fixed64::fromInt(2000));
    EXPECT_EQ(GetBytesSent(2001), Fixed64::fromInt(5000));

    // The one write failing fails the save and leaves the file as it was.
    const QByteArray before = readIni();
    counting.failWrites = true;
    clock.advanceMs(1000);
    setTotals(6000, 1, 1);
    EXPECT_FALSE(SaveState());
    EXPECT_EQ(readIni(), before);
    // The readers must not show the failed record either, so the count stays at 2001.
    EXPECT_EQ(GetNumRecords(), 2001);
}

} // namespace
} // namespace nettal::test
