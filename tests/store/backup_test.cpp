#include "support/faulty_file_system.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/transfer_accounting.h"
#include "store/transfer_records.h"
#include "support/store_fixture.h"

#include <QDir>

namespace nettal::test {
namespace {

class BackupTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        clock.set(QDateTime(QDate(2005, 3, 18), QTime(8, 30, 0)));
    }
    QString backupPath() const { return folder() + QStringLiteral("/Nettal.2005-3-18.ini"); }
    void setSent(std::int64_t sent) { MonitorState.BytesSentTotal = Fixed64::fromInt(sent); }
};

TEST_F(BackupTest, SavesThenMovesTheFileToADatedName)
{
    setSent(111);
    ASSERT_TRUE(BackupINIFile());
    EXPECT_FALSE(QFile::exists(iniPath()));
    const QByteArray first = readFile(backupPath());
    EXPECT_TRUE(first.contains("Sent=111\r\n"));
    EXPECT_TRUE(first.contains("LastDateStamp=1\r\n"));

    // The same day again: the second backup replaces the first.
    clock.advanceMs(3600 * 1000);
    setSent(222);
    ASSERT_TRUE(BackupINIFile());
    const QByteArray second = readFile(backupPath());
    EXPECT_TRUE(second.contains("Sent=222\r\n"));
    EXPECT_FALSE(second.contains("Sent=111\r\n"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(BackupTest, TheNextSaveStartsANewFileNumberedFromOne)
{
    IniFileName = iniPath();
    writeIni("[Settings]\r\nLastDateStamp=7\r\nDateStamp7=x\r\nLastState=x\r\n[x]\r\nSent=1\r\n");
    setSent(500);
    ASSERT_TRUE(BackupINIFile());
    const QByteArray backup = readFile(backupPath());
    EXPECT_TRUE(backup.contains("LastDateStamp=8\r\n")); // its newest record: the totals before the reset
    ResetTransfers(true);
    setSent(3);
    clock.advanceMs(1000);
    ASSERT_TRUE(SaveState());
    ASSERT_TRUE(SetLocked(false));
    EXPECT_EQ(GetNumRecords(), 1);
    EXPECT_EQ(GetBytesSent(1), Fixed64::fromInt(3));
    EXPECT_TRUE(readIni().contains("DateStamp1="));
    EXPECT_TRUE(readIni().endsWith("IsLocked=0\r\n"));
}

TEST_F(BackupTest, TheBackEndConfigurationStaysInTheNewFile)
{
    IniFileName = iniPath();
    writeIni("[RemoteAccess]\r\nBackend=simulated\r\n; the demo line\r\nSimEntries=A;B\r\n"
             "[Settings]\r\nLastDateStamp=0\r\n");
    setSent(500);
    ASSERT_TRUE(BackupINIFile());
    EXPECT_TRUE(readFile(backupPath()).startsWith("[RemoteAccess]\r\nBackend=simulated\r\n"));
    EXPECT_EQ(readIni(), QByteArray("[RemoteAccess]\r\nBackend=simulated\r\n; the demo line\r\nSimEntries=A;B\r\n"));
    // The next save adds the settings and a record numbered 1 after it.
    ResetTransfers(true);
    setSent(3);
    ASSERT_TRUE(SaveState());
    EXPECT_EQ(GetNumRecords(), 1);
    EXPECT_TRUE(readIni().startsWith("[RemoteAccess]\r\nBackend=simulated\r\n"));
}

TEST_F(BackupTest, TheBackEndConfigurationIsFoundAfterAByteOrderMark)
{
    IniFileName = iniPath();
    writeIni("\xEF\xBB\xBF[RemoteAccess]\r\nBackend=simulated\r\n[Settings]\r\nLastDateStamp=0\r\n");
    setSent(500);
    ASSERT_TRUE(BackupINIFile());
    EXPECT_EQ(readIni(), QByteArray("[RemoteAccess]\r\nBackend=simulated\r\n"));
}

TEST_F(BackupTest, FailuresOfTheSaveTheCopyAndTheDeletion)
{
    FaultyFileSystem faulty;
    platform().fileSystem = &faulty;
    setSent(1);

    faulty.failWrites = true; // the save fails: no copy, no report of the backup's own
    EXPECT_FALSE(BackupINIFile());
    EXPECT_FALSE(QFile::exists(backupPath()));
    EXPECT_TRUE(boxes.shown.empty());
    faulty.failWrites = false;

    faulty.failCopy = true;
    EXPECT_FALSE(BackupINIFile());
    EXPECT_TRUE(QFile::exists(iniPath()));
    EXPECT_FALSE(QFile::exists(backupPath()));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.anyContains(QStringLiteral("occured in function \"BackupINIFile\".")));
    faulty.failCopy = false;

    faulty.failRemove = true;
    EXPECT_FALSE(BackupINIFile());
    EXPECT_TRUE(QFile::exists(iniPath()));
    EXPECT_TRUE(QFile::exists(backupPath()));
    EXPECT_EQ(boxes.countContaining(QStringLiteral("\"BackupINIFile\"")), 2);
}

} // namespace
} // namespace nettal::test
