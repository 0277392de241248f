// Files as users and other tools leave them: a damaged index, totals at the limit, a link to
// a file kept elsewhere, a read-only or unreadable file, a full disk, marks and code pages of
// Windows tools.

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_records.h"
#include "support/platform/small_tmpfs.h"
#include "support/store/store_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace nettal::test {
namespace {

// Three records r1 to r3; the Settings lines given stand before them.
QByteArray ThreeRecords(const QByteArray& index)
{
    QByteArray file =
        "[Settings]\r\n" + index + "DateStamp1=r1\r\nDateStamp2=r2\r\nDateStamp3=r3\r\nRefreshInterval=2000\r\n";
    // Record k holds Sent=10k, Rcvd=k and Duration=1000k, so a loaded total shows which record it
    // came from: 30 can only be r3.
    for (int k = 1; k <= 3; ++k)
        file += "[r" + QByteArray::number(k) + "]\r\nSent=" + QByteArray::number(k * 10) + "\r\nRcvd="
            + QByteArray::number(k) + "\r\nDuration=" + QByteArray::number(k * 1000) + "\r\nIPAddress=\r\n";
    return file;
}

class ForeignFilesTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // A fixed time keeps what the saves write independent of the machine's clock.
        clock.set(QDateTime(QDate(2024, 3, 18), QTime(21, 7, 5)));
    }
    // Lists temporary files that a save left behind in the given folder, hidden ones included.
    QStringList leftovers(const QString& where) const
    {
        return QDir(where).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(ForeignFilesTest, ADamagedIndexIsCountedFromTheDateStampKeys)
{
    // In each case the three DateStamp keys are intact and only LastDateStamp is wrong, so the
    // count must come out as 3 whatever it claims.
    const struct {
        const char* index;
        const char* why;
    } cases[] = {
        {"", "LastDateStamp missing"},
        {"LastDateStamp=three\r\n", "not a number"},
        {"LastDateStamp=3x\r\n", "digits and junk"},
        {"LastDateStamp=2147483647\r\n", "too large: the next number would not fit"},
        {"LastDateStamp=99\r\n", "names no DateStamp key"},
        {"LastDateStamp=1\r\n", "names a key that is not the last"},
        {"LastDateStamp=-1\r\n", "negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        restart();
        writeIni(ThreeRecords(QByteArray("LastState=r3\r\n") + c.index));
        ASSERT_TRUE(LoadState());
        EXPECT_EQ(GetNumRecords(), 3);
        EXPECT_EQ(store().MonitorState.BytesSentTotal, Fixed64::fromInt(30));
        // The total has to differ from the 30 of r3, since a save with unchanged totals adds no
        // record.
        store().MonitorState.BytesSentTotal = Fixed64::fromInt(31);
        ASSERT_TRUE(SaveState()); // the session is kept, numbered after the last record
        const QByteArray ini = readIni();
        // The leading line break ties the match to a whole line, so the damaged value must have
        // been replaced by 4.
        EXPECT_TRUE(ini.contains("\r\nLastDateStamp=4\r\n")) << ini.constData();
        EXPECT_TRUE(ini.contains("\r\nDateStamp4=")) << ini.constData();
        EXPECT_TRUE(ini.contains("DateStamp3=r3\r\n"));
        EXPECT_EQ(GetBytesSent(4), Fixed64::fromInt(31));
    }
}

TEST_F(ForeignFilesTest, ALastStateThatNamesNoSectionFallsBackToTheNewestRecord)
{
    // A sent value of 0 marks the file without any record. It has no RefreshInterval either, so
    // the loop below expects the start value 1000 there instead of 2000.
    const struct {
        QByteArray file;
        std::int64_t sent;
    } cases[] = {
        {ThreeRecords("LastState=gone\r\nLastDateStamp=3\r\n"), 30},
        {ThreeRecords("LastDateStamp=3\r\n"), 30},
        // The newest key names a missing section too: the newest one that is there.
        {ThreeRecords("LastState=gone\r\nLastDateStamp=4\r\nDateStamp4=gone\r\n"), 30},
        {"[Settings]\r\nLastState=gone\r\n", 0},
    };
    for (const auto& c : cases) {
        restart();
        writeIni(c.file);
        ASSERT_TRUE(LoadState());
        EXPECT_EQ(store().MonitorState.BytesSentTotal, Fixed64::fromInt(c.sent)) << c.file.constData();
        EXPECT_EQ(store().Settings.RefreshInterval, c.sent ? 2000 : 1000);
    }
    // Checked once after the loop, so it covers the cases together: falling back to another record
    // shows no message.
    EXPECT_TRUE(boxes.shown.empty());
}

// Totals beyond what they can hold (about 922 TB each, and for their sum) are told once at load
// with what counting goes on from; the record stays as it is.
TEST_F(ForeignFilesTest, TotalsTooLargeToHoldAreReportedOnceAtLoad)
{
    // The largest whole total is 922337203685477. Two totals of 900000000000000 each stay below it
    // but add up to 1800000000000000, so neither is kept; in the other rows only the oversized one
    // falls to 0.
    const struct {
        const char* sent;
        const char* rcvd;
        const char* keptSent; // what counting goes on from
        const char* keptRcvd;
    } cases[] = {
        {"900000000000000", "900000000000000", "0", "0"}, // each fits, their sum does not
        {"99999999999999999999", "7", "0", "7"}, // far beyond
        {"922337203685478", "7", "0", "7"}, // just beyond
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        restart();
        boxes.clear();
        // There is no DateStamp index here; the record is found through LastState alone.
        const QByteArray file = QByteArray("[Settings]\r\nLastState=r\r\nRefreshInterval=2000\r\n[r]\r\nSent=") + c.sent
            + "\r\nRcvd=" + c.rcvd + "\r\nDuration=5\r\n";
        writeIni(file);
        ASSERT_TRUE(LoadState());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
        // The message quotes the texts from the file, even a number of twenty digits that no
        // 64-bit integer holds. The online time goes to 0 only where both totals do; otherwise its
        // 5 ms are kept.
        EXPECT_EQ(
            boxes.shown[0].lines,
            (QStringList{
                QStringLiteral("Warning: The totals of the newest record (r) are too large to hold:"),
                QStringLiteral("sent %1, received %2, online 5 ms.").arg(QLatin1String(c.sent), QLatin1String(c.rcvd)),
                QStringLiteral("Counting goes on from sent %1, received %2, online %3 ms;")
                    .arg(QLatin1String(c.keptSent), QLatin1String(c.keptRcvd),
                         QLatin1String(c.keptSent[0] == '0' && c.keptRcvd[0] == '0' ? "0" : "5")),
                QStringLiteral("the record stays in the settings file as it is.")}));
        EXPECT_EQ(store().MonitorState.RecordedSent(), Fixed64::fromInt(QByteArray(c.keptSent).toLongLong()));
        // The settings are loaded all the same.
        EXPECT_EQ(store().Settings.RefreshInterval, 2000);
        // Loading must not write: the oversized numbers are still in the file, byte for byte.
        EXPECT_EQ(readIni(), file);
    }
    // Just inside the range: no word.
    restart();
    boxes.clear();
    // One less than the oversized row above, and with no received total the sum fits too.
    writeIni("[Settings]\r\nLastState=r\r\n[r]\r\nSent=922337203685477\r\n");
    ASSERT_TRUE(LoadState());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ForeignFilesTest, ALinkedSettingsFileStaysALink)
{
    // The target lies in a folder of its own, so a temporary file beside the link can be told from
    // one beside the target.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("kept.ini"));
    writeFile(target, "[Settings]\r\nRefreshInterval=2000\r\n");
    // A relative link, as `ln -s ../x` makes it, through a second link.
    ASSERT_TRUE(QFile::link(target, folder() + QStringLiteral("/middle.ini")));
    // The link text is relative and resolves against the folder of the link, not the working
    // directory. The chain is Nettal's settings path, then middle.ini, then kept.ini.
    ASSERT_EQ(::symlink("middle.ini", QFile::encodeName(iniPath()).constData()), 0);

    ASSERT_TRUE(LoadState());
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(7);
    ASSERT_TRUE(SaveState());
    // Renaming a new file onto the link's path would turn the link into a plain file and leave the
    // target stale, so both links are checked as well as the target's content.
    EXPECT_TRUE(QFileInfo(iniPath()).isSymLink());
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/middle.ini")).isSymLink());
    const QByteArray kept = readFile(target);
    EXPECT_TRUE(kept.contains("\r\nSent=7\r\n")) << kept.constData();
    EXPECT_TRUE(kept.contains("RefreshInterval=2000\r\n"));
    EXPECT_TRUE(leftovers(folder()).isEmpty());
    EXPECT_TRUE(leftovers(elsewhere.path()).isEmpty());
}

TEST_F(ForeignFilesTest, AReadOnlyFileIsNeverReplaced)
{
    const QByteArray content = ThreeRecords("LastState=r3\r\nLastDateStamp=3\r\n");
    writeIni(content);
    // Renaming over a file needs write permission on its folder, not on the file, so mode 0444
    // alone would not stop a save that replaces the file. The refusal has to come from the store.
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0444), 0);
    SetIniFileName(false);
    ASSERT_TRUE(LoadState());
    EXPECT_FALSE(SetLocked(true));
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(99);
    EXPECT_FALSE(SaveState());
    EXPECT_EQ(readIni(), content);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(iniPath()).constData(), &st), 0);
    // The mode is compared as well, since a replacement with the same content could still come
    // with other permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_TRUE(leftovers(folder()).isEmpty());
}

TEST_F(ForeignFilesTest, AFileWithoutReadRightsIsNotLoadedNorWritten)
{
    const QByteArray content = ThreeRecords("LastState=r3\r\nLastDateStamp=3\r\n");
    writeIni(content);
    // Mode 0 takes away reading and writing alike. A save after the failed load would put start
    // values in place of records nobody has read, so it must fail too.
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0), 0);
    EXPECT_FALSE(LoadState());
    EXPECT_EQ(store().Settings.RefreshInterval, 1000); // start values, not the zeros of empty reads
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(99);
    EXPECT_FALSE(SaveState());
    // The rights are given back so that the test itself can read the file and compare it.
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0644), 0);
    EXPECT_EQ(readIni(), content);
}

TEST_F(ForeignFilesTest, AByteOrderMarkIsReadPastAndKept)
{
    // The three bytes are the UTF-8 byte order mark. Taken as part of the first line they would
    // hide the [Settings] header, and RefreshInterval would stay at 1000.
    writeIni("\xEF\xBB\xBF[Settings]\r\nRefreshInterval=2000\r\n");
    ASSERT_TRUE(LoadState());
    EXPECT_EQ(store().Settings.RefreshInterval, 2000);
    ASSERT_TRUE(SaveState());
    const QByteArray ini = readIni();
    EXPECT_TRUE(ini.startsWith("\xEF\xBB\xBF[Settings]\r\nRefreshInterval=2000\r\n")) << ini.constData();
    // A save that added a mark of its own to the one it kept would give 2.
    EXPECT_EQ(ini.count("\xEF\xBB\xBF"), 1);
    EXPECT_FALSE(ini.contains("\r\n[Settings]")); // one section, not a second one after the mark
}

TEST_F(ForeignFilesTest, RecordNamesInAnotherCodePageAreFoundByTheirBytes)
{
    // Windows-1252 bytes that are no UTF-8: "18.03.2024|10:00 nachm.ä".
    const QByteArray name = "18.03.2024|10:00 nachm.\xE4";
    // The same bytes stand in LastState, in DateStamp1 and in the section header. Decoding them as
    // UTF-8 would replace the last byte, and the name would no longer match when turned back into
    // bytes.
    writeIni("[Settings]\r\nLastState=" + name + "\r\nDateStamp1=" + name + "\r\nLastDateStamp=1\r\n[" + name
             + "]\r\nSent=5\r\nRcvd=6\r\nDuration=7\r\nIPAddress=10.0.0.1\r\n");
    ASSERT_TRUE(LoadState());
    EXPECT_EQ(store().MonitorState.BytesSentTotal, Fixed64::fromInt(5));
    EXPECT_EQ(store().MonitorState.DurationTotal, Fixed64::fromInt(7));
    EXPECT_EQ(GetBytesRcvd(1), Fixed64::fromInt(6));
    EXPECT_EQ(GetIPAddress(1), QStringLiteral("10.0.0.1"));
    ASSERT_TRUE(SaveState()); // unchanged totals: the newest record already holds them
    EXPECT_EQ(GetNumRecords(), 1);
    // The header is compared as raw bytes, so a save that re-encoded the name would fail here.
    EXPECT_TRUE(readIni().contains(QByteArray("\r\n[").append(name).append("]\r\n")));
}

TEST_F(ForeignFilesTest, ABackupCarriesTheBackEndSectionOverWithCrOnlyLineEnds)
{
    // A lone CR ends each line, so a reader that splits only at LF would see the whole file as one
    // line.
    writeIni("[Settings]\rRefreshInterval=2000\r[RemoteAccess]\rBackend=simulated\rSimEntries=A;B\r[r]\rSent=1\r");
    store().Settings.TransferResetBackup = 1;
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(3);
    ASSERT_TRUE(BackupINIFile());
    // After the backup the settings path holds a new file. The back-end section must be in it, the
    // old record r must not.
    const QByteArray fresh = readIni();
    EXPECT_TRUE(fresh.contains("[RemoteAccess]")) << fresh.constData();
    EXPECT_TRUE(fresh.contains("Backend=simulated")) << fresh.constData();
    EXPECT_TRUE(fresh.contains("SimEntries=A;B")) << fresh.constData();
    EXPECT_FALSE(fresh.contains("Sent=1")) << fresh.constData();
}

// A small tmpfs that fills up; needs the right to mount (CI runs as root).
class FullDiskTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        disk = folder() + QStringLiteral("/disk");
        // mount() returns an empty text on success and otherwise the reason, which becomes the
        // skip message.
        if (const std::string why = tmpfs.mount(disk); !why.empty())
            GTEST_SKIP() << why;
        // The settings file is looked for in the program folder, so moving that onto the small
        // disk moves the file too. The platform holds a plain pointer and the fixture owns the
        // object, so the pointer is set again right after the owner changes.
        programFolder_ = std::make_unique<FixedProgramFolder>(disk);
        platform().programFolder = programFolder_.get();
        clock.set(QDateTime(QDate(2024, 3, 18), QTime(21, 7, 5)));
    }
    // The disk is mounted inside the fixture's folder, so it is unmounted before the base class
    // cleans up. GoogleTest also calls this after a skip in SetUp(), when nothing was mounted.
    void TearDown() override
    {
        ClearProfileCache();
        tmpfs.unmount();
        StoreFixture::TearDown();
    }
    // Takes up the disk until about the given number of bytes is left.
    void fill(qint64 spare) { tmpfs.fill(spare); }

    QString disk;
    SmallTmpfs tmpfs;
};

TEST_F(FullDiskTest, AFullDiskFailsTheSaveAndLeavesTheFileWhole)
{
    const QString ini = disk + QStringLiteral("/Nettal.ini");
    QByteArray content = "[Settings]\r\nLastState=r1\r\nLastDateStamp=1\r\nDateStamp1=r1\r\n[r1]\r\nSent=1\r\n";
    // The save needs room for a second copy of over 60000 bytes beside the old file, but only 4096
    // will be left.
    content += "; " + QByteArray(60000, 'p') + "\r\n"; // large enough that a copy does not fit
    writeFile(ini, content);
    // Filled after the file is written, as the file itself would not fit any more.
    fill(4096);
    ASSERT_TRUE(LoadState());
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(2);
    EXPECT_FALSE(SaveState());
    EXPECT_EQ(readFile(ini), content);
    // A partial copy left behind would keep taking up the little room there is.
    EXPECT_TRUE(QDir(disk).entryList({QStringLiteral("*.tmp-*")}, QDir::Files).isEmpty());

    // Room again: the same session saves.
    ASSERT_TRUE(tmpfs.free());
    // The total of 2 is not set again: the failed save must have kept it in memory and must not
    // have marked it as recorded.
    EXPECT_TRUE(SaveState());
    EXPECT_TRUE(readFile(ini).contains("Sent=2\r\n"));
}

} // namespace
} // namespace nettal::test
