// The settings file in a folder another user can write to, with that user's links and files
// planted under the names Nettal writes: the program runs as a user of its own (a forked child
// with its own uid, under umask 022 and 077) and the other user's files must stay as they
// were. Each row: what is planted, what the user is told, what is kept.

#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/monitor_state.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_records.h"
#include "store/write_trouble.h"
#include "support/store/store_fixture.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace nettal::test {
namespace {

// Two users no account has, unique to this run of the tests.
uid_t Owner() { return static_cast<uid_t>(61000 + ::getpid() % 2000 * 2); }
// Owner() is even and this one the odd number after it, so runs whose process ids differ modulo
// 2000 share neither: id 4321 gives 61642 and 61643. Both depend on getpid(), so call them in the
// parent; a forked child would compute other users.
uid_t Other() { return Owner() + 1; }

// What stands at a name itself, links not followed. All fields keep their zero values when nothing
// could be read.
struct Stat {
    bool exists = false;
    bool link = false;
    uid_t uid = 0;
    mode_t mode = 0;
};

Stat StatOf(const QString& path)
{
    struct stat st {};
    Stat s;
    // lstat, not stat: a planted link must be seen as a link with its own owner, even when its
    // target is missing.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.link = S_ISLNK(st.st_mode);
    s.uid = st.st_uid;
    // Drops the file type and keeps the permission bits, so the result compares directly with
    // values such as 0600.
    s.mode = st.st_mode & 07777;
    return s;
}

// The test process stays root and sets the scene, while each act of a user runs in a forked child
// through as(). A child works on a copy of the store and the boxes, so only its files and the text
// its step returns reach the test.
class SharedFolderTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // A skip in SetUp keeps the test body from running, so the bodies may rely on being root.
        if (::geteuid() != 0)
            GTEST_SKIP() << "a second user needs root to set its uid";
        // Just over an hour after the moment written into the planted journal further down.
        clock.set(QDateTime(QDate(2024, 3, 18), QTime(21, 7, 5)));
        // The test's own folder is root's; the shared one inside it lets everyone in.
        ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
        // Its mode is left to the tests, since whether it has the sticky bit decides what the user
        // may replace there.
        shared = folder() + QStringLiteral("/shared");
        ASSERT_TRUE(QDir().mkdir(shared));
        // This assignment destroys any folder object held before, and platform() keeps only a
        // plain pointer, so the next line has to follow at once.
        programFolder_ = std::make_unique<FixedProgramFolder>(shared);
        platform().programFolder = programFolder_.get();
        elsewhere = folder() + QStringLiteral("/theirs");
        ASSERT_TRUE(QDir().mkdir(elsewhere));
        // Given to the other user so that plant() can create files in it.
        ASSERT_EQ(::chown(QFile::encodeName(elsewhere).constData(), Other(), Other()), 0);
    }

    QString in(const QString& name) const { return shared + QLatin1Char('/') + name; }

    // Runs `step` as the other user (planting) or as Nettal's user under the umask; the text
    // the step returns comes back.
    QString as(uid_t uid, mode_t mask, const std::function<QString()>& step)
    {
        // Carries the step's text back, as memory written after the fork is not shared.
        int out[2];
        if (::pipe(out) != 0)
            return QStringLiteral("no pipe");
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(out[0]);
            ::umask(mask);
            // The user id goes last: once root is given up, the process may no longer change its
            // groups. Clearing the extra groups keeps root's from granting access.
            if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
                _exit(3);
            // A failed expectation in here would be counted in the child alone, so steps return
            // what they saw and the parent checks it.
            const QByteArray said = step().toUtf8();
            (void)::write(out[1], said.constData(), static_cast<size_t>(said.size()));
            // _exit skips destructors and exit handlers; the child must neither clean up the
            // fixture's folder nor go on with the remaining tests.
            _exit(0);
        }
        ::close(out[1]);
        QByteArray said;
        char buffer[4096];
        // The parent has closed its own write end, or this read would never see the end. Reading
        // comes before waitpid because a text larger than the pipe holds would block the child
        // while the parent waited for it.
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        ::close(out[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Catches a crash as well as exit code 3, the sign that the change of user failed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child as " << uid << " failed";
        return QString::fromUtf8(said);
    }
    QString plant(const std::function<QString()>& step) { return as(Other(), 022, step); }

    // The other user's file with the content it must keep.
    QString victim()
    {
        const QString path = elsewhere + QStringLiteral("/their.txt");
        // The comma expression drops writeFile's result and returns the empty text a step must
        // give.
        plant([&] { return writeFile(path, "theirs\n"), QString(); });
        return path;
    }

    QString shared;
    QString elsewhere;
};

// The system's words, in the language of the test's locale.
QString NotPermitted() { return QString::fromLocal8Bit(std::strerror(EPERM)); }

// Has to run inside the child that tried the write, since the trouble is recorded in that process.
// Empty text means none was recorded.
QString Told()
{
    const std::optional<WriteTrouble> trouble = CurrentWriteTrouble();
    return trouble ? trouble->file + QStringLiteral(": ") + trouble->reason : QString();
}

TEST_F(SharedFolderTest, PlantedLinksLeadNoWriteToAnotherFileAndNewFilesFollowTheUmask)
{
    // Four rounds: each umask with a plain shared folder and a sticky one.
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        for (const mode_t folderMode : {mode_t{0777}, mode_t{01777}}) {
            SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << mask << ", folder 0" << folderMode);
            // Clears what the last round left. The System filter is needed to list links whose
            // target is missing, and remove takes away the link, not its target. Root may do this
            // in a sticky folder too.
            for (const QString& name : QDir(shared).entryList(QDir::Files | QDir::System | QDir::Hidden))
                QFile::remove(in(name));
            ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), folderMode), 0);
            // In a sticky folder a user may not rename over or delete another user's entry, so the
            // planted links must survive there; without the bit, write permission on the folder is
            // enough to replace them.
            const bool sticky = folderMode & S_ISVTX;
            // The mode of a newly created file: 0644 under umask 022, 0600 under 077.
            const mode_t fresh = 0666 & ~mask;
            const QString theirs = victim();

            // The journal's name a dangling link into their folder, the next backup's name a
            // link to their file.
            plant([&] {
                QFile::link(elsewhere + QStringLiteral("/created.txt"), in(QStringLiteral("Nettal.ini.journal")));
                QFile::link(theirs, in(QStringLiteral("Nettal.2024-3-18.ini")));
                return QString();
            });
            const QString journalTold = as(Owner(), mask, [&]() -> QString {
                store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(5);
                // Forgets any earlier name so that the next call finds the file afresh in the
                // shared folder.
                store().IniFileName.clear();
                SetIniFileName(true);
                // The child shares the test's stderr; capturing keeps the expected complaint out
                // of the test output.
                testing::internal::CaptureStderr();
                const bool written = WriteCrashJournal();
                testing::internal::GetCapturedStderr();
                return written ? QStringLiteral("written") : Told();
            });
            EXPECT_FALSE(QFile::exists(elsewhere + QStringLiteral("/created.txt")));
            const Stat journal = StatOf(JournalPath());
            if (sticky) {
                // Their link may not be replaced: the write fails and says so.
                EXPECT_EQ(journalTold.toStdString(),
                          QString(JournalPath() + QStringLiteral(": ") + NotPermitted()).toStdString());
                EXPECT_TRUE(journal.link);
            } else {
                // The link itself was replaced by a new regular file, owned by the user and with
                // the umask applied.
                EXPECT_EQ(journalTold.toStdString(), "written");
                EXPECT_FALSE(journal.link);
                EXPECT_EQ(journal.uid, Owner());
                EXPECT_EQ(journal.mode, fresh);
            }

            // The settings file new (0666 less the umask), then kept 0600 through a backup.
            const QString backupTold = as(Owner(), mask, [&]() -> QString {
                // The file name is set again because this child starts from the parent's store;
                // what the journal's child changed ended with it.
                store().IniFileName.clear();
                SetIniFileName(true);
                if (!SaveState())
                    return QStringLiteral("not saved");
                // The mode in octal, "644" or "600", goes first in the returned text, where the
                // parent checks it against `fresh`.
                const QString created = QString::number(StatOf(in(QStringLiteral("Nettal.ini"))).mode, 8);
                ::chmod(QFile::encodeName(in(QStringLiteral("Nettal.ini"))).constData(), 0600);
                testing::internal::CaptureStderr();
                const bool backedUp = BackupINIFile(QDateTime(QDate(2024, 3, 18), QTime(0, 0)));
                testing::internal::GetCapturedStderr();
                // Without a backup, the last box shown carries the reason.
                const QString outcome = backedUp ? QStringLiteral("backed up")
                    : boxes.shown.empty()        ? QString()
                                                 : boxes.shown.back().text();
                return QString(created + QLatin1Char(' ') + outcome);
            });
            EXPECT_EQ(readFile(theirs), "theirs\n");
            EXPECT_FALSE(QFile::exists(elsewhere + QStringLiteral("/created.txt")));
            const Stat ini = StatOf(in(QStringLiteral("Nettal.ini")));
            // The round with umask 022 is the telling one: a file with a fresh mode would have
            // 0644 there, while under 077 both modes are 0600.
            EXPECT_EQ(ini.mode, 0600u) << "a rewritten file keeps its mode";
            EXPECT_EQ(ini.uid, Owner());
            EXPECT_TRUE(backupTold.startsWith(QString::number(fresh, 8) + QLatin1Char(' ')))
                << backupTold.toStdString();
            const Stat backup = StatOf(in(QStringLiteral("Nettal.2024-3-18.ini")));
            if (sticky) {
                EXPECT_TRUE(backupTold.contains(NotPermitted())) << backupTold.toStdString();
                EXPECT_TRUE(backup.link);
            } else {
                EXPECT_TRUE(backupTold.endsWith(QStringLiteral("backed up"))) << backupTold.toStdString();
                EXPECT_FALSE(backup.link);
                // A copy grants no more than its source.
                EXPECT_EQ(backup.mode, 0600u);
            }
        }
    }
}

// The start-up sweep removes only the temporary files Nettal's user left of its own files.
TEST_F(SharedFolderTest, TheSweepRemovesOnlyThisUsersOwnTemporaryFiles)
{
    // No sticky bit, so the folder would let Nettal's user delete the other user's files. Only the
    // sweep's own check can keep them.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString theirs = victim();
    // Both names have the form of a real leftover, six characters after "tmp-", so the name alone
    // does not tell them from the user's own.
    plant([&] {
        writeFile(in(QStringLiteral("Nettal.ini.tmp-Abc123")), "their temporary file\n");
        QFile::link(theirs, in(QStringLiteral("Nettal.ini.tmp-Lnk456")));
        return QString();
    });
    as(Owner(), 022, [&] {
        writeFile(in(QStringLiteral("Nettal.ini.tmp-Own789")), "a save killed half-way\n");
        writeFile(in(QStringLiteral("Nettal.ini.journal.tmp-Own000")), "a journal killed half-way\n");
        writeFile(in(QStringLiteral("Nettal.ini.tmp-own-longer")), "not a name Nettal gives\n");
        // One call for each file whose leftovers are swept: the temporaries of the journal start
        // with the journal's full name.
        RemoveLeftoverTemporaries(in(QStringLiteral("Nettal.ini")));
        RemoveLeftoverTemporaries(JournalPath(), false);
        return QString();
    });
    EXPECT_FALSE(QFile::exists(in(QStringLiteral("Nettal.ini.tmp-Own789"))));
    EXPECT_FALSE(QFile::exists(in(QStringLiteral("Nettal.ini.journal.tmp-Own000"))));
    EXPECT_TRUE(QFile::exists(in(QStringLiteral("Nettal.ini.tmp-own-longer"))));
    EXPECT_TRUE(QFile::exists(in(QStringLiteral("Nettal.ini.tmp-Abc123"))));
    // Asks about the link itself; QFile::exists would answer for its target.
    EXPECT_TRUE(StatOf(in(QStringLiteral("Nettal.ini.tmp-Lnk456"))).link);
    EXPECT_EQ(readFile(theirs), "theirs\n");
}

// Only the user's own journal is applied: one another user planted (its check is a hash anyone
// can compute), one others may write to, or a link is not read, and stays where it is.
TEST_F(SharedFolderTest, OnlyTheUsersOwnJournalIsApplied)
{
    // Everyone may add names, but apart from root only the owner of an entry or of the folder may
    // remove it.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QDateTime period(QDate(2024, 3, 1), QTime(0, 0));
    const QString newest = QStringLiteral("r1");
    // One record, r1, is the newest, with 40 sent. The journal entry below names the same file,
    // period and record, so it fits this file, and owner, mode or link must decide whether it is
    // applied.
    const QByteArray file = "[Settings]\r\nDateStamp1=r1\r\nLastDateStamp=1\r\nTransferResetLast="
        + DateTimeToText(period, platform().locale).toLatin1() + "\r\n[r1]\r\nSent=40\r\nRcvd=2\r\nDuration=3\r\n";
    JournalEntry planted;
    // Far from the 40 in the file, while received and duration equal the file's, so the sent total
    // alone shows whether the entry was applied.
    planted.sent = Fixed64::fromInt(2000000000000);
    planted.rcvd = Fixed64::fromInt(2);
    planted.duration = Fixed64::fromInt(3);
    planted.moment = QDateTime(QDate(2024, 3, 18), QTime(20, 0));
    planted.writer = 1; // no boot named: not running
    planted.file = in(QStringLiteral("Nettal.ini"));
    planted.period = period;
    planted.baseRecord = 1;
    planted.baseName = newest;
    // Each row uses this same text; the rows differ only in who owns the journal, its mode, and
    // whether a link stands in its place.
    const QByteArray text = JournalText(planted);
    const QString ownElsewhere = folder() + QStringLiteral("/own");
    ASSERT_TRUE(QDir().mkdir(ownElsewhere));
    // The child that writes here runs as Nettal's user, and root created the folder.
    ASSERT_EQ(::chown(QFile::encodeName(ownElsewhere).constData(), Owner(), Owner()), 0);
    const QString keptElsewhere = ownElsewhere + QStringLiteral("/Nettal.ini.journal.kept-1");

    const auto byOwner = [&](mode_t mode) {
        // `mode` is copied because the returned function runs after this call has ended; the rest
        // is captured by reference and lives as long as the test. The explicit chmod is needed
        // since umask 022 would cut 0666 to 0644.
        return [&, mode] {
            as(Owner(), 022, [&] {
                writeFile(JournalPath(), text);
                ::chmod(QFile::encodeName(JournalPath()).constData(), mode);
                return QString();
            });
        };
    };
    const struct {
        const char* what;
        std::function<void()> plantJournal;
        uid_t owner; // of what stands at the journal's name
        QString told; // the reason; empty: applied
    } cases[] = {
        {"another user's journal", [&] { plant([&] { return writeFile(JournalPath(), text), QString(); }); }, Other(),
         QStringLiteral("it belongs to another user (uid %1)").arg(Other())},
        {"the user's journal, writable by all", byOwner(0666), Owner(),
         QStringLiteral("others may change it (mode 0666)")},
        {"the user's journal, writable by the group", byOwner(0620), Owner(),
         QStringLiteral("others may change it (mode 0620)")},
        {"another user's link to the user's journal kept elsewhere",
         [&] {
             // Umask 077 makes the target 0600 and it belongs to the user, so the file itself
             // would be accepted and the link alone is the reason to refuse.
             as(Owner(), 077, [&] { return writeFile(keptElsewhere, text), QString(); });
             plant([&] { return QFile::link(keptElsewhere, JournalPath()), QString(); });
         },
         Other(), QStringLiteral("it is a symbolic link")},
        {"the user's own journal", byOwner(0600), Owner(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty folder and a new settings file, so no row sees another's
        // journal.
        for (const QString& name : QDir(shared).entryList(QDir::Files | QDir::System | QDir::Hidden))
            QFile::remove(in(name));
        as(Owner(), 022, [&] { return writeFile(in(QStringLiteral("Nettal.ini")), file), QString(); });
        c.plantJournal();
        // Runs as Nettal's user, because whose journal it is gets judged against the user running.
        // The steps are locating the file, loading it, asking whether the journal's writer still
        // runs, then recovering.
        const QString told = as(Owner(), 022, [&]() -> QString {
            store().IniFileName.clear();
            SetIniFileName(true);
            if (!LoadState())
                return QStringLiteral("not loaded");
            const bool runs = CrashJournalWriterRuns();
            testing::internal::CaptureStderr();
            const JournalRecovery recovery = RecoverCrashJournal();
            testing::internal::GetCapturedStderr();
            // The outcome crosses the pipe as a number, and the parent compares it with the enum's
            // value.
            return QStringLiteral("runs=%1 outcome=%2\n").arg(int(runs)).arg(int(recovery.outcome))
                + RecoveryMessage(false, recovery).join(QLatin1Char('\n'));
        });
        if (c.told.isEmpty()) {
            EXPECT_TRUE(
                told.startsWith(QStringLiteral("runs=0 outcome=%1\n").arg(int(JournalRecovery::Outcome::Applied))))
                << told.toStdString();
            // Only the start of the number is matched. The file's own total would read 40, so a
            // leading 2 can only come from the journal.
            EXPECT_TRUE(told.contains(QStringLiteral("sent 2"))) << told.toStdString();
            continue;
        }
        EXPECT_EQ(told.toStdString(),
                  QString(QStringLiteral("runs=0 outcome=%1\n").arg(int(JournalRecovery::Outcome::Refused))
                          + QStringLiteral("A crash journal was found but not applied:\n") + c.told
                          + QStringLiteral(".\nIt was not read and has been left as it is.\n"
                                           "The totals are those of the newest record of the settings file."))
                      .toStdString());
        // A refusal must change nothing: same settings bytes, no journal set aside under a "kept"
        // name, and the entry still at its place.
        EXPECT_EQ(readFile(in(QStringLiteral("Nettal.ini"))), file);
        EXPECT_TRUE(QDir(shared).entryList({QStringLiteral("*.kept-*")}, QDir::AllEntries | QDir::System).isEmpty());
        const Stat journal = StatOf(JournalPath());
        EXPECT_TRUE(journal.exists);
        // For the link row this is the owner of the link, the other user, not of the file it leads
        // to.
        EXPECT_EQ(journal.uid, c.owner);
    }
    // The journal behind the planted link was neither altered nor removed.
    EXPECT_EQ(readFile(keptElsewhere), text);
}

} // namespace
} // namespace nettal::test
