// What stands where the settings file or the crash journal belongs but is no regular file: a
// FIFO, a device, a socket, a folder. Nothing waits on it, reads it or writes over it.

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/profile_file.h"
#include "store/settings_store.h"
#include "store/transfer_records.h"
#include "support/platform/watchdog_child.h"
#include "support/store/store_fixture.h"
#include "support/platform/unix_socket_file.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace nettal::test {
namespace {

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

struct Kind {
    const char* what;
    std::function<bool(const QString&)> make;
    const char* told; // the reason given; none where the system's own text is given
    bool needsRoot = false;
};

const Kind Kinds[] = {
    {"a FIFO", [](const QString& p) { return ::mkfifo(Encoded(p).constData(), 0600) == 0; },
     "it is a FIFO, not a regular file"},
    {"a link to /dev/zero", [](const QString& p) { return ::symlink("/dev/zero", Encoded(p).constData()) == 0; },
     "it is a device, not a regular file"},
    {"a device of its own",
     [](const QString& p) { return ::mknod(Encoded(p).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0; },
     "it is a device, not a regular file", true},
    {"a socket", MakeSocket, "it is a socket, not a regular file"},
    {"a folder", [](const QString& p) { return QDir().mkdir(p); }, nullptr},
};

mode_t TypeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(Encoded(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

class NotRegularFilesTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        clock.set(QDateTime(QDate(2024, 3, 18), QTime(21, 7, 5)));
        ResetCrashJournal();
    }
    const QByteArray file = "[Settings]\r\nDateStamp1=r1\r\nLastDateStamp=1\r\nIsLocked=1\r\n[r1]\r\nSent=40\r\n";
};

// As the settings file: not loaded, not written, left as it is, and the reason names it.
TEST_F(NotRegularFilesTest, AsTheSettingsFileItIsNeitherWaitedOnNorWritten)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.what);
        if (kind.needsRoot && ::geteuid() != 0)
            continue;
        restart();
        QFile::remove(iniPath());
        QDir(iniPath()).removeRecursively();
        ASSERT_TRUE(kind.make(iniPath()));
        const mode_t type = TypeOf(iniPath());
        const std::optional<QString> done = InWatchedChild([&]() -> QString {
            const bool loaded = LoadState();
            const bool saved = SaveState();
            QString why;
            platform().fileSystem->readAll(iniPath(), &why);
            return QStringLiteral("loaded=%1 saved=%2 why=%3").arg(int(loaded)).arg(int(saved)).arg(why);
        });
        ASSERT_TRUE(done) << "the start or the save waited on it";
        EXPECT_TRUE(done->startsWith(QStringLiteral("loaded=0 saved=0 why="))) << done->toStdString();
        if (kind.told) {
            EXPECT_TRUE(done->endsWith(QLatin1String(kind.told))) << done->toStdString();
        }
        EXPECT_EQ(TypeOf(iniPath()), type);
        EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Nettal.ini")});
    }
}

// As the crash journal: not read, not taken for a running writer's, kept aside with the reason
// (a link, not the user's own file, stays where it is); the settings file stays as it was.
TEST_F(NotRegularFilesTest, AsTheCrashJournalItIsKeptAsideUnread)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.what);
        if (kind.needsRoot && ::geteuid() != 0)
            continue;
        restart();
        for (const QString& name :
             QDir(folder()).entryList({QStringLiteral("Nettal.ini.journal*")}, QDir::AllEntries | QDir::System))
            if (!QFile::remove(folder() + QLatin1Char('/') + name))
                QDir(folder() + QLatin1Char('/') + name).removeRecursively();
        writeIni(file);
        ASSERT_TRUE(kind.make(JournalPath()));
        const mode_t type = TypeOf(JournalPath());
        const std::optional<QString> done = InWatchedChild([&]() -> QString {
            const bool loaded = LoadState();
            const bool runs = CrashJournalWriterRuns();
            const JournalRecovery recovery = RecoverCrashJournal();
            return QStringLiteral("loaded=%1 runs=%2 kept=%3\n")
                       .arg(int(loaded))
                       .arg(int(runs))
                       .arg(int(recovery.outcome == JournalRecovery::Outcome::KeptAside))
                + RecoveryMessage(true, recovery).join(QLatin1Char('\n'));
        });
        ASSERT_TRUE(done) << "the start waited on the journal";
        if (type == S_IFLNK) {
            // A link is not the user's own journal: not read, and left where it is.
            EXPECT_TRUE(done->startsWith(QStringLiteral("loaded=1 runs=0 kept=0\n"))) << done->toStdString();
            EXPECT_TRUE(done->contains(QStringLiteral("not applied:\nit is a symbolic link.\n")))
                << done->toStdString();
            EXPECT_EQ(TypeOf(JournalPath()), type);
            EXPECT_EQ(readIni(), file);
            continue;
        }
        EXPECT_TRUE(done->startsWith(QStringLiteral("loaded=1 runs=0 kept=1\n"))) << done->toStdString();
        EXPECT_TRUE(done->contains(QStringLiteral("A crash journal was found but not applied:\nit cannot be read: ")))
            << done->toStdString();
        if (kind.told) {
            EXPECT_TRUE(done->contains(QLatin1String(kind.told))) << done->toStdString();
        }
        EXPECT_EQ(TypeOf(JournalPath()), mode_t{0});
        const QStringList kept =
            QDir(folder()).entryList({QStringLiteral("Nettal.ini.journal.kept-*")}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(TypeOf(folder() + QLatin1Char('/') + kept.front()), type);
        EXPECT_EQ(readIni(), file);
    }
}

} // namespace
} // namespace nettal::test
