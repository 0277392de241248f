// The README's cron job and status bar module, taken from README.md as it stands and run as
// cron and a status bar run them: sh -c in a bare environment, the program found on PATH as an
// installed copy would be, mail a stand-in that keeps what it was given.

#include "usage/usage_records.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

QString Readme()
{
    QFile f(QStringLiteral(NETTAL_SOURCE_DIR "/README.md"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// The command of the crontab line after "A cron job", without its five time fields.
QString CronCommand()
{
    const QString readme = Readme();
    const qsizetype at = readme.indexOf(QLatin1String("A cron job"));
    const QRegularExpression line(QStringLiteral("^    (?:\\S+\\s+){5}(\\S.*)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(readme, at < 0 ? readme.size() : at);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The "exec" of the waybar module: the indented JSON member "custom/nettal".
QString StatusBarCommand()
{
    const QRegularExpression block(QStringLiteral("^    (\"custom/nettal\": \\{\\n(?:    .*\\n)*?    \\})$"),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = block.match(Readme());
    if (!m.hasMatch())
        return QString();
    const QByteArray json = "{" + m.captured(1).toUtf8() + "}";
    return QJsonDocument::fromJson(json)
        .object()
        .value(QLatin1String("custom/nettal"))
        .toObject()
        .value(QLatin1String("exec"))
        .toString();
}

class ReadmeExamples : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        bin = dir.path() + QStringLiteral("/bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        // A portable copy: the settings file beside the program.
        ASSERT_TRUE(QFile::copy(QStringLiteral(NETTAL_BINARY), bin + QStringLiteral("/nettal")));
        QFile::setPermissions(bin + QStringLiteral("/nettal"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile mail(bin + QStringLiteral("/mail"));
        ASSERT_TRUE(mail.open(QIODevice::WriteOnly));
        mail.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >>\"$0.args\"\ncat >>\"$0.body\"\n");
        mail.close();
        mail.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // 3 MiB received and 1 MiB sent in the records, under a limit of `limitMiB`.
    void writeSettings(int limitMiB, bool damaged = false) const
    {
        GeneratedRecord r;
        r.name = RecordName(QDate(2024, 3, 10), QTime(12, 0), QLocale::system());
        r.totalRcvd = 3 << 20;
        r.totalSent = 1 << 20;
        r.totalDuration = 60000;
        QByteArray text = SettingsFileOf({r},
                                         "TransferLimit=1\r\nTransferLimitValue="
                                             + QByteArray::number(std::int64_t{limitMiB} << 20) + "\r\nIsLocked=0\r\n");
        if (damaged)
            text.replace("Rcvd=", "Rcvd=-");
        QFile f(bin + QStringLiteral("/Nettal.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // As cron runs a line: /bin/sh, a bare environment, no session bus.
    QByteArray runShell(const QString& command) const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("LOGNAME"), QStringLiteral("someone"));
        env.insert(QStringLiteral("USER"), QStringLiteral("someone"));
        env.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/sh"));
        env.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
        QProcess sh;
        sh.setProcessEnvironment(env);
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        EXPECT_TRUE(sh.waitForFinished(20000));
        return sh.readAllStandardOutput() + sh.readAllStandardError();
    }

    QByteArray mailed(const char* part) const
    {
        QFile f(bin + QStringLiteral("/mail.") + QLatin1String(part));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void forgetMail() const
    {
        QFile::remove(bin + QStringLiteral("/mail.args"));
        QFile::remove(bin + QStringLiteral("/mail.body"));
    }

    QTemporaryDir dir;
    QString bin;
};

TEST_F(ReadmeExamples, TheCronJobMailsOnlyWhileALimitIsExceededOrTheCheckFails)
{
    const QString command = CronCommand();
    ASSERT_TRUE(command.contains(QLatin1String("nettal --check"))) << qPrintable(command);

    writeSettings(10);
    EXPECT_EQ(runShell(command), QByteArray());
    EXPECT_TRUE(mailed("args").isEmpty()) << "mailed while under the limit";

    writeSettings(3);
    runShell(command);
    EXPECT_EQ(mailed("args"), "-s\nNettal: transfer limit reached: 4.0 MiB of 3.0 MiB (133%)\nsomeone\n");
    EXPECT_EQ(mailed("body"), "transfer limit reached: 4.0 MiB of 3.0 MiB (133%)\n");

    forgetMail();
    writeSettings(10, true);
    runShell(command);
    EXPECT_TRUE(mailed("args").startsWith("-s\nNettal: nettal: ")) << mailed("args").constData();
    EXPECT_TRUE(mailed("body").contains("is damaged (Rcvd is negative")) << mailed("body").constData();
}

TEST_F(ReadmeExamples, TheStatusBarModuleShowsTheTotalAndMarksAReachedLimit)
{
    const QString command = StatusBarCommand();
    ASSERT_TRUE(command.startsWith(QLatin1String("nettal --status --json"))) << qPrintable(command);
    writeSettings(10);
    EXPECT_EQ(runShell(command), "4 MiB\n");
    writeSettings(3);
    EXPECT_EQ(runShell(command), "4 MiB LIMIT\n");
}

} // namespace
} // namespace nettal::test
