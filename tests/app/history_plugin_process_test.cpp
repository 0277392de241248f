// The real program opening its history from the plug-in beside it, and without one: a missing,
// damaged, foreign or another user's plug-in is told in a box when the history is opened,
// and the program runs on and ends in order.

#include "support/platform/run_program.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace nettal::test {
namespace {

const QString PluginName = QStringLiteral("nettal-history.so");
const QByteArray NoHistoryBox = "BOX 1 The history cannot be opened: a part of the program is missing or damaged.";

struct Opened {
    bool ended = false;
    int code = -1;
    QByteArray err;
};

// A portable copy of the program in a folder of its own (bin/ of a prefix), with what `plugin`
// puts into the prefix; it opens the history twice once running, and is then ended with SIGTERM.
Opened OpenHistory(const std::function<void(const QString& prefix)>& plugin)
{
    QTemporaryDir prefix;
    QDir(prefix.path()).mkdir(QStringLiteral("bin"));
    const QDir dir(prefix.path() + QStringLiteral("/bin"));
    Opened run;
    const QString program = dir.path() + QStringLiteral("/nettal");
    if (!QFile::copy(QStringLiteral(NETTAL_ANSWERING_BINARY), program))
        return run;
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile marker(dir.path() + QStringLiteral("/nettal.portable"));
    if (!marker.open(QIODevice::WriteOnly))
        return run;
    plugin(prefix.path());

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NETTAL_ANSWERING_GUARD"), QUuid::createUuid().toString());
    env.insert(QStringLiteral("NETTAL_ANSWERING_OPEN_HISTORY"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(program, {});
    if (!p.waitForStarted(5000))
        return run;
    run.ended = ReadErrorsThenEnd(
        p, run.err, [](const QByteArray& errors) { return errors.count("HISTORY-") >= 2; }, 10000);
    run.code = p.exitCode();
    return run;
}

// Where the tests put the plug-in: beside the program, or where an installed one finds it.
QString Beside(const QString& prefix) { return prefix + QStringLiteral("/bin"); }
QString Installed(const QString& prefix)
{
    const QString folder = QDir::cleanPath(Beside(prefix) + QStringLiteral("/" NETTAL_PLUGIN_RELATIVE_DIR));
    QDir().mkpath(folder);
    return folder;
}

void CopyPlugin(const QString& folder, qint64 bytes = -1)
{
    QFile built(QStringLiteral(NETTAL_HISTORY_PLUGIN));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    QFile copy(folder + QLatin1Char('/') + PluginName);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(bytes < 0 ? built.readAll() : built.read(bytes));
}

TEST(HistoryPluginProcessTest, TheHistoryOpensFromThePluginBesideTheProgramOrInstalled)
{
    for (const auto& where : {Beside, Installed}) {
        const Opened run = OpenHistory([&](const QString& prefix) { CopyPlugin(where(prefix)); });
        EXPECT_EQ(run.err.count("HISTORY-SHOWN"), 2) << run.err.constData();
        EXPECT_FALSE(run.err.contains(NoHistoryBox)) << run.err.constData();
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.code, 0) << run.err.constData();
    }
}

TEST(HistoryPluginProcessTest, AMissingOrUnusablePluginIsToldAndTheProgramRunsOn)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> put;
        const char* reason; // a part of the box's second line
    };
    const Case cases[] = {
        {"none", [](const QString&) {}, "not found"},
        {"garbage",
         [](const QString& prefix) {
             QFile f(Beside(prefix) + QLatin1Char('/') + PluginName);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         },
         "nettal-history.so"},
        {"cut short", [](const QString& prefix) { CopyPlugin(Installed(prefix), 64 * 1024); }, "nettal-history.so"},
        // A sound shared library, but not the history's: no entry of this interface.
        {"foreign",
         [](const QString& prefix) {
             ASSERT_TRUE(
                 QFile::copy(QStringLiteral(NETTAL_FOREIGN_LIBRARY), Beside(prefix) + QLatin1Char('/') + PluginName));
         },
         "nettal_make_history_window_v1"},
        {"writable by others",
         [](const QString& prefix) {
             CopyPlugin(Beside(prefix));
             ::chmod(QFile::encodeName(Beside(prefix) + QLatin1Char('/') + PluginName).constData(), 0666);
         },
         "writable by others"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Opened run = OpenHistory(c.put);
        // Told each time the history is asked for; no window, no crash, an orderly end.
        EXPECT_EQ(run.err.count(NoHistoryBox), 2) << run.err.constData();
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.constData();
        EXPECT_EQ(run.err.count("HISTORY-NONE"), 2) << run.err.constData();
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.code, 0) << run.err.constData();
    }
}

} // namespace
} // namespace nettal::test
