// Runs the real program as a user would: its own folder, a real settings file, signals.

#include "app/single_instance.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These runs use the user's real instance guard: a Nettal running meanwhile would
        // make every start here a second instance.
        if (!nettal::RegisterApp())
            GTEST_SKIP() << "another Nettal of this user is running";
        nettal::UnregisterApp();
        ASSERT_TRUE(dir.isValid());
        binary = dir.path() + QStringLiteral("/nettal");
        ASSERT_TRUE(QFile::copy(QStringLiteral(NETTAL_BINARY), binary));
        QFile::setPermissions(binary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A portable copy: its settings stay in the temporary folder beside it.
        QFile marker(dir.path() + QStringLiteral("/nettal.portable"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        for (QProcess* p : {&first, &second})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }
    void start(QProcess& p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(binary, {});
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    static void terminate(QProcess& p)
    {
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    }
    // Waits until the file holds the fragment (or the time runs out).
    bool waitForIni(const QByteArray& fragment, int ms = 20000) const
    {
        for (int waited = 0; waited < ms; waited += 50) {
            if (readIni().contains(fragment))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    QByteArray readIni() const
    {
        QFile f(dir.path() + QStringLiteral("/Nettal.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString binary;
    QProcess first;
    QProcess second;
};

TEST_F(ProcessTest, SigtermSavesTheSettingsAndClearsTheLock)
{
    start(first);
    // Give it time to come up to its first message box (no settings yet).
    QThread::msleep(3000);
    terminate(first);
    const QByteArray ini = readIni();
    ASSERT_FALSE(ini.isEmpty()) << "no settings file written";
    EXPECT_TRUE(ini.startsWith("[Settings]\r\nUnitTransferCurrent=0\r\n"));
    EXPECT_TRUE(ini.contains("TransferTickerValue=100\r\nIsLocked=0\r\n"));
}

TEST_F(ProcessTest, ASecondInstanceEndedAtItsQuestionLeavesTheFileAlone)
{
    {
        QFile f(dir.path() + QStringLiteral("/Nettal.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\r\nRefreshInterval=2000\r\nIsLocked=0\r\n");
    }
    start(first);
    ASSERT_TRUE(waitForIni("IsLocked=1"));
    QThread::msleep(1500);
    const QByteArray whileRunning = readIni();

    start(second);
    QThread::msleep(2000); // the second one now waits at the instance question
    terminate(second);
    EXPECT_EQ(readIni(), whileRunning);
    EXPECT_EQ(first.state(), QProcess::Running);

    terminate(first);
    EXPECT_TRUE(readIni().contains("IsLocked=0\r\n"));
    EXPECT_TRUE(readIni().contains("RefreshInterval=2000\r\n"));
}

} // namespace
