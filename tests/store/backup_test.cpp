#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_accounting.h"
#include "store/transfer_records.h"
#include "support/platform/faulty_file_system.h"
#include "support/store/store_fixture.h"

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
    void setSent(std::int64_t sent) { store().MonitorState.BytesSentTotal = Fixed64::fromInt(sent); }
};

TEST_F(BackupTest, SavesThenMovesTheFileToADatedName)
{
    setSent(111);
    ASSERT_TRUE(BackupINIFile());
    EXPECT_FALSE(readIni().contains("DateStamp"));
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
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(BackupTest, TheNextSaveStartsANewFileNumberedFromOne)
{
    store().IniFileName = iniPath();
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
    EXPECT_TRUE(readIni().contains("IsLocked=0\r\n"));
}

TEST_F(BackupTest, TheBackEndConfigurationStaysInTheNewFile)
{
    store().IniFileName = iniPath();
    writeIni("[RemoteAccess]\r\nBackend=simulated\r\n; the demo line\r\nSimEntries=A;B\r\n"
             "[Settings]\r\nLastDateStamp=0\r\n");
    setSent(500);
    ASSERT_TRUE(BackupINIFile());
    EXPECT_TRUE(readFile(backupPath()).startsWith("[RemoteAccess]\r\nBackend=simulated\r\n"));
    EXPECT_TRUE(readIni().startsWith(
        "[RemoteAccess]\r\nBackend=simulated\r\n; the demo line\r\nSimEntries=A;B\r\n[Settings]\r\n"));
    // The next save adds the settings and a record numbered 1 after it.
    ResetTransfers(true);
    setSent(3);
    ASSERT_TRUE(SaveState());
    EXPECT_EQ(GetNumRecords(), 1);
    EXPECT_TRUE(readIni().startsWith("[RemoteAccess]\r\nBackend=simulated\r\n"));
}

TEST_F(BackupTest, TheBackEndConfigurationIsFoundAfterAByteOrderMark)
{
    store().IniFileName = iniPath();
    writeIni("\xEF\xBB\xBF[RemoteAccess]\r\nBackend=simulated\r\n[Settings]\r\nLastDateStamp=0\r\n");
    setSent(500);
    ASSERT_TRUE(BackupINIFile());
    EXPECT_TRUE(readIni().startsWith("[RemoteAccess]\r\nBackend=simulated\r\n[Settings]\r\n"));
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

    // The new file cannot be written: the old one stays, whole, beside its backup.
    faulty.failWritesAfter = 1; // the save, then the new file
    EXPECT_FALSE(BackupINIFile());
    EXPECT_EQ(readIni(), readFile(backupPath()));
    EXPECT_TRUE(readIni().contains("DateStamp1="));
    EXPECT_EQ(boxes.countContaining(QStringLiteral("\"BackupINIFile\"")), 2);
    EXPECT_TRUE(boxes.anyContains(QStringLiteral("No space left on device")));
}

// The new file is whole from the first moment: every setting with the moment of the reset,
// the back-end section and the lock flag of the running program; the old period's journal is
// gone with the old file (its totals are in the backup).
TEST_F(BackupTest, TheNewFileHoldsEverySettingAndTheResetAtOnce)
{
    store().IniFileName = iniPath();
    writeIni("[RemoteAccess]\r\nBackend=simulated\r\n[Settings]\r\nIsLocked=1\r\n");
    store().Settings.RefreshInterval = 2500;
    store().Settings.TransferResetEnable = 1;
    store().Settings.TransferResetBackup = 1;
    const QDateTime reset(QDate(2005, 3, 18), QTime(0, 0));
    setSent(500);
    WriteCrashJournal();
    ASSERT_TRUE(QFile::exists(JournalPath()));
    ASSERT_TRUE(BackupINIFile(reset));
    EXPECT_FALSE(QFile::exists(JournalPath()));
    const QByteArray fresh = readIni();
    for (const char* key : {"UnitTransferCurrent=", "TransferTickerValue=100\r\n", "RefreshInterval=2500\r\n",
                            "TransferResetEnable=1\r\n", "TransferResetBackup=1\r\n", "IsLocked=1\r\n"})
        EXPECT_TRUE(fresh.contains(key)) << key;
    EXPECT_TRUE(fresh.contains(
        QByteArray("TransferResetLast=").append(DateTimeToText(reset, platform().locale).toLocal8Bit())));
    EXPECT_FALSE(fresh.contains("LastDateStamp"));
    // Loaded as a start would: the settings are all there.
    ClearProfileCache();
    store().Settings = SettingsRecord{};
    ASSERT_TRUE(LoadState());
    EXPECT_EQ(store().Settings.RefreshInterval, 2500);
    EXPECT_EQ(store().Settings.TransferResetLast, reset);
}

} // namespace
} // namespace nettal::test
