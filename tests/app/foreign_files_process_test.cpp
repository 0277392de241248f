// The real program where its files are not what they should be: a FIFO, a device, a socket or a
// folder as the settings file or the crash journal, and another user's journal in a folder
// everyone may write to. The start and --report end within 5 s and say what they found.

#include "store/crash_journal.h"
#include "support/platform/run_program.h"
#include "support/platform/unix_socket_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nettal::test {
namespace {

// The returned bytes live until the end of the full expression, so constData() of a call to this
// can go straight into a system call, but the pointer must not be kept beyond it.
QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

// The defaults stand for a program that never started: start() returns them unchanged when the
// launch fails, so a test that checks ended fails instead of reading a stale code. Only report()
// fills out; start() collects standard error alone.
struct Ran {
    bool ended = false;
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// The program installed portable in a folder of its own; its boxes answer themselves.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        answering = dir.path() + QStringLiteral("/nettal");
        ASSERT_TRUE(QFile::copy(QStringLiteral(NETTAL_ANSWERING_BINARY), answering));
        // The copy has to be executable by its owner whatever mode the built binary carries.
        QFile::setPermissions(answering, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Opening for writing is enough to create the marker; it stays empty.
        QFile marker(dir.path() + QStringLiteral("/nettal.portable"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    QString ini() const { return dir.path() + QStringLiteral("/Nettal.ini"); }
    // The name comes out as Nettal.ini.journal, which is why the one pattern in clear() catches
    // both files.
    QString journal() const { return ini() + QStringLiteral(".journal"); }

    // Starts the program and waits for its event loop (or its end), then ends it with SIGTERM:
    // each step within 5 s.
    Ran start()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("NETTAL_ANSWERING_GUARD"), QUuid::createUuid().toString());
        p.setProcessEnvironment(env);
        p.start(answering, {});
        Ran run;
        if (!p.waitForStarted(5000))
            return run;
        // The line NETTAL-RUNNING on standard error is the sign that the program got as far as its
        // event loop; waiting for it keeps the end from being asked for too early.
        run.ended = ReadErrorsThenEnd(
            p, run.err, [](const QByteArray& errors) { return errors.contains("NETTAL-RUNNING"); }, 5000);
        run.code = p.exitCode();
        return run;
    }
    // Runs the plain binary, not the copy in the folder, and gives it the settings file by path.
    // It needs no display settings and no portable marker.
    Ran report(const QString& file)
    {
        QProcess p;
        p.start(QStringLiteral(NETTAL_BINARY), {QStringLiteral("--report"), QStringLiteral("--file"), file});
        Ran run;
        run.ended = p.waitForFinished(5000);
        // After a timeout the process is killed and waited for, so that its output can still be
        // read for the failure message; ended stays false even when this second wait succeeds.
        if (!run.ended) {
            p.kill();
            p.waitForFinished(5000);
        }
        run.code = p.exitCode();
        run.out = p.readAllStandardOutput();
        run.err = p.readAllStandardError();
        return run;
    }
    void clear()
    {
        // QDir::System is needed to list FIFOs, sockets and devices, which a plain listing leaves
        // out. Anything missed here would make the next mkfifo, symlink or mkdir fail because the
        // name is taken.
        for (const QString& name :
             QDir(dir.path())
                 .entryList({QStringLiteral("Nettal.ini*")}, QDir::AllEntries | QDir::System | QDir::Hidden)) {
            const QString path = dir.path() + QLatin1Char('/') + name;
            // Removing a file fails on a folder, which is then deleted with its contents. A
            // symbolic link is itself removed, so /dev/zero is never touched.
            if (!QFile::remove(path))
                QDir(path).removeRecursively();
        }
    }

    QTemporaryDir dir;
    QString answering;
};

// One unlocked record with 40 bytes sent; the second user's test looks for that 40 again after the
// start.
const QByteArray Settings = "[Settings]\r\nLastState=01.03.2024|10:00:00\r\nDateStamp1=01.03.2024|10:00:00\r\n"
                            "LastDateStamp=1\r\nIsLocked=0\r\n[01.03.2024|10:00:00]\r\nSent=40\r\nRcvd=2\r\n"
                            "Duration=3\r\nIPAddress=\r\n";

TEST_F(ProgramFolderTest, WhatIsNoRegularFileIsToldAndNeverWaitedOn)
{
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
        // Searched for as a part of the box's line, so a short text such as "a device" is enough.
        const char* told;
        // Making a device node takes root, so that kind is passed over for other users while the
        // rest still run.
        bool needsRoot = false;
    } kinds[] = {
        {"a FIFO", [](const QString& p) { return ::mkfifo(Encoded(p).constData(), 0600) == 0; },
         "it is a FIFO, not a regular file"},
        {"a link to /dev/zero", [](const QString& p) { return ::symlink("/dev/zero", Encoded(p).constData()) == 0; },
         "a device"},
        {"a device of its own",
         [](const QString& p) { return ::mknod(Encoded(p).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0; },
         "it is a device, not a regular file", true},
        {"a socket", MakeSocket, "it is a socket, not a regular file"},
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, "Is a directory"},
    };
    for (const auto& kind : kinds) {
        if (kind.needsRoot && ::geteuid() != 0)
            continue;
        for (const bool asJournal : {false, true}) {
            SCOPED_TRACE(std::string(kind.what) + (asJournal ? " as the journal" : " as the settings file"));
            clear();
            // With the journal under test, the settings file must be sound, so that the journal is
            // the only odd thing the start meets. The block closes the file, and so flushes it,
            // before the program runs.
            if (asJournal) {
                QFile f(ini());
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(Settings);
            }
            ASSERT_TRUE(kind.make(asJournal ? journal() : ini()));
            const Ran started = start();
            EXPECT_TRUE(started.ended) << "the start or its end waited";
            EXPECT_TRUE(started.err.contains("NETTAL-RUNNING")) << started.err.constData();
            // The start's box names what it found.
            QByteArray box;
            // Other boxes may appear too, so the line is picked by the words for the file under
            // test. With no such line, box stays empty and the check below fails, printing
            // everything said.
            for (const QByteArray& line : started.err.split('\n'))
                if (line.startsWith("BOX ") && line.contains(asJournal ? "crash journal" : "settings file"))
                    box = line;
            // A journal that is a link is refused as a link, whereas a settings file that is a
            // link is judged by the device it leads to.
            const char* told =
                asJournal && QByteArray(kind.what) == "a link to /dev/zero" ? "it is a symbolic link" : kind.told;
            EXPECT_TRUE(box.contains(told)) << started.err.constData();

            const Ran reported = report(ini());
            EXPECT_TRUE(reported.ended) << "--report waited";
            if (asJournal) {
                // The records are reported; the journal is left out, and the line says why.
                EXPECT_EQ(reported.code, 0) << reported.err.constData();
            } else {
                // Without readable settings there is nothing to report, so the exit code is 1 here
                // and not 0.
                EXPECT_EQ(reported.code, 1);
                EXPECT_TRUE(reported.err.startsWith("nettal: cannot read ")) << reported.err.constData();
            }
        }
    }
}

// A second user, made for the test, plants a valid journal of 2 TB in the folder that everyone
// may write to: the start refuses it and says whose it is, --report leaves it out.
class SecondUserTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "making a second user needs root";
        ProgramFolderTest::SetUp();
        // The process id keeps test runs at the same time from choosing the same user name.
        name = QStringLiteral("nettal-t%1").arg(::getpid());
        if (QProcess::execute(QStringLiteral("useradd"),
                              {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                               QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), name})
            != 0)
            GTEST_SKIP() << "useradd is not there or failed";
        // Set as soon as the user exists, so that TearDown() removes it even if a check below
        // fails.
        made = true;
        const passwd* user = ::getpwnam(name.toLocal8Bit().constData());
        ASSERT_NE(user, nullptr);
        uid = user->pw_uid;
        gid = user->pw_gid;
        // The temporary folder starts out open to its owner only. Mode 01777 lets everyone create
        // files in it, as in /tmp, while the sticky bit keeps users from removing each other's.
        ASSERT_EQ(::chmod(Encoded(dir.path()).constData(), 01777), 0);
    }
    void TearDown() override
    {
        if (made)
            QProcess::execute(QStringLiteral("userdel"), {name});
    }
    // Writes the file as the second user.
    bool plant(const QString& path, const QByteArray& data) const
    {
        // The change of user happens in a child, because a process that has given up root cannot
        // take it back and the test still needs it for userdel.
        const pid_t child = ::fork();
        if (child == 0) {
            ::umask(022);
            // The order matters: dropping the groups and setting the group both need root, which
            // setuid() gives away, so it comes last.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                _exit(3);
            QFile f(path);
            _exit(f.open(QIODevice::WriteOnly) && f.write(data) == data.size() ? 0 : 4);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    QString name;
    bool made = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

TEST_F(SecondUserTest, TheirJournalIsNeitherAppliedNorReported)
{
    {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Settings);
    }
    JournalEntry planted;
    // Added to the 40 bytes of the record this would give 2000000000040; the checks below search
    // for 2000000000, which matches the planted number with or without the addition.
    planted.sent = Fixed64::fromInt(2000000000000);
    planted.rcvd = Fixed64::fromInt(2);
    planted.duration = Fixed64::fromInt(3);
    planted.moment = QDateTime::currentDateTime().addSecs(-60);
    planted.writer = 1;
    // The file, the record number and the record name agree with Settings, so the journal is not
    // turned down for belonging to other data.
    planted.file = ini();
    planted.period = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    planted.baseRecord = 1;
    planted.baseName = QStringLiteral("01.03.2024|10:00:00");
    const QByteArray text = JournalText(planted);
    ASSERT_TRUE(plant(journal(), text));

    // Both --report and the start must give this same reason, with the uid of the user made in
    // SetUp().
    const QByteArray theirs =
        QByteArray("it belongs to another user (uid ").append(QByteArray::number(uid)).append(')');
    const Ran reported = report(ini());
    ASSERT_TRUE(reported.ended);
    // A refused journal is no failure of the report: the records are still printed and the code is
    // 0.
    EXPECT_EQ(reported.code, 0) << reported.err.constData();
    EXPECT_FALSE(reported.out.contains("2000000000")) << reported.out.constData();
    EXPECT_TRUE(reported.err.contains(theirs)) << reported.err.constData();

    const Ran started = start();
    ASSERT_TRUE(started.ended);
    EXPECT_TRUE(started.err.contains(QByteArray("A crash journal was found but not applied:|").append(theirs)))
        << started.err.constData();
    // Read only after the program has ended, so this is what its quit left behind: the planted
    // total is absent and the record still has its 40 bytes.
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    EXPECT_FALSE(after.contains("2000000000")) << after.constData();
    EXPECT_TRUE(after.contains("Sent=40\r\n"));
}

} // namespace
} // namespace nettal::test
