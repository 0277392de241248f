// The running program on a simulated line answers "nettal --status --json" over a session bus
// of its own (a private dbus-daemon), with figures that move, and announces the limit; a stopped
// bus, a stopped instance and a second instance without the bus name are said as such.

#include "app/single_instance.h"
#include "app/status_command.h"

#include "json_schema_check.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <utility>
#include <unistd.h>

namespace nettal::test {

// QDBusConnection::connect takes its receiver as a QObject with a slot named by its signature, so
// a lambda will not do. The slot has no parameters and ignores whatever the signal carries.
class SignalCounter : public QObject {
    Q_OBJECT
public:
    int count = 0;
public Q_SLOTS:
    void seen() { ++count; }
};

namespace {

// "--status" answers within 2 s; only a call that hangs (the bus library waits 25 s, or without
// end) takes this long.
constexpr qint64 HangMs = 10000;

// A program run with its standard error kept.
struct Program {
    QProcess process;
    QByteArray err;
    bool waitFor(const char* text, int ms = 20000)
    {
        return QTest::qWaitFor(
            [&] {
                err += process.readAllStandardError();
                return err.contains(text);
            },
            ms);
    }
    void signal(int number) const { ::kill(static_cast<pid_t>(process.processId()), number); }
};

struct Asked {
    int code = -1;
    QByteArray out;
    QByteArray err;
    qint64 ms = 0;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

class StatusBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's instance guard is an abstract socket, which lives in the network
        // namespace: in a namespace of its own the program does not meet a Nettal that runs
        // meanwhile (another test run). Without one, such a Nettal makes it a second instance.
        unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty() || QProcess::execute(unshare, {QStringLiteral("-rn"), QStringLiteral("true")}) != 0)
            unshare.clear();
        if (unshare.isEmpty()) {
            if (!RegisterApp())
                GTEST_SKIP() << "another Nettal of this user is running";
            UnregisterApp();
        }
        ASSERT_TRUE(dir.isValid());
        busAddress = QStringLiteral("unix:path=%1/bus-%2").arg(dir.path()).arg(::getpid());
        daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--address=") + busAddress});
        ASSERT_TRUE(daemon.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(busAddress.mid(10)); }, 10000));
        binary = programFolder(dir.path(), 3000000);
    }
    void TearDown() override
    {
        // A stopped process takes its end only once it runs on.
        for (Program* p : {&first, &second})
            if (p->process.state() != QProcess::NotRunning) {
                p->signal(SIGCONT);
                p->signal(SIGTERM);
                if (!p->process.waitForFinished(20000))
                    p->process.kill();
            }
        if (daemon.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(daemon.processId()), SIGCONT);
            daemon.terminate();
            daemon.waitForFinished(5000);
        }
    }

    // A portable program in `folder` on a simulated line that is up, with its transfer limit;
    // the program's path.
    QString programFolder(const QString& folder, qint64 transferLimit) const
    {
        const QString program = folder + QStringLiteral("/nettal");
        EXPECT_TRUE(QFile::copy(QStringLiteral(NETTAL_ANSWERING_BINARY), program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(folder + QStringLiteral("/Nettal.ini"),
              "[RemoteAccess]\r\nBackend=simulated\r\nSimRcvdPerSecond=1000000\r\n"
              "SimSentPerSecond=100000\r\n[Settings]\r\nRefreshInterval=200\r\n"
              "TransferLimit=1\r\nTransferLimitValue="
                  + QByteArray::number(transferLimit) + "\r\n");
        const QDateTime dialled = QDateTime::currentDateTime();
        write(folder + QStringLiteral("/NettalSim.ini"),
              "[Lines]\r\nSimulated ISP=connected " + QByteArray::number(dialled.toMSecsSinceEpoch()) + "\r\n");
        return program;
    }
    static void write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    // In a network namespace of its own where there is one, else with a guard of its own.
    void start(Program& p, const QString& program, bool ownNamespace = true) const
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("NETTAL_ANSWERING_GUARD"), dir.path());
        p.process.setProcessEnvironment(env);
        if (unshare.isEmpty() || !ownNamespace)
            p.process.start(program, {QStringLiteral("/r")});
        else
            p.process.start(unshare, {QStringLiteral("-rn"), program, QStringLiteral("/r")});
        ASSERT_TRUE(p.process.waitForStarted(10000));
    }
    Asked ask(const QString& file, bool json = true) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        QStringList arguments{QStringLiteral("--status"), QStringLiteral("--file"), file};
        if (json)
            arguments << QStringLiteral("--json");
        QElapsedTimer clock;
        clock.start();
        p.start(QStringLiteral(NETTAL_BINARY), arguments);
        EXPECT_TRUE(p.waitForFinished(30000));
        Asked asked{p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError(), clock.elapsed()};
        EXPECT_LT(asked.ms, HangMs) << "--status hangs";
        return asked;
    }
    // The instance's answer. On a loaded machine (the whole suite in parallel) a running
    // instance may miss the 1 s limit of one call: that is status 3, asked again.
    QJsonObject status() const
    {
        Asked asked = ask(iniPath());
        for (int again = 0; again < 4 && asked.code == 3; ++again)
            asked = ask(iniPath());
        EXPECT_EQ(asked.code, 0) << asked.err.constData();
        return asked.json();
    }
    QString iniPath() const { return dir.path() + QStringLiteral("/Nettal.ini"); }
    void daemonSignal(int number) const { ::kill(static_cast<pid_t>(daemon.processId()), number); }
    static QString SchemaViolation(const QJsonObject& o)
    {
        QFile f(QStringLiteral(NETTAL_SOURCE_DIR "/docs/schema/nettal-status-2.schema.json"));
        f.open(QIODevice::ReadOnly);
        const QJsonObject schema = QJsonDocument::fromJson(f.readAll()).object();
        return JsonSchemaViolation(o, schema, schema);
    }
    // What "--status" says of an instance that runs on `file` but does not answer.
    void expectNotAnswering(const QString& file, qint64 transferLimit) const
    {
        const Asked json = ask(file);
        EXPECT_EQ(json.code, StatusNotAnswering) << json.err.constData();
        std::printf("[ figures ] --status of an instance that does not answer: %lld ms\n",
                    static_cast<long long>(json.ms));
        const QJsonObject o = json.json();
        EXPECT_EQ(SchemaViolation(o), QString());
        EXPECT_EQ(o.value(QLatin1String("source")).toString(), QStringLiteral("files"));
        EXPECT_TRUE(o.value(QLatin1String("instanceRuns")).toBool());
        EXPECT_EQ(o.value(QLatin1String("file")).toString(), file);
        EXPECT_EQ(Figure(o, "limit", "transferLimitBytes"), transferLimit);
        EXPECT_TRUE(json.err.contains("but does not answer")) << json.err.constData();
        const Asked line = ask(file, false);
        EXPECT_EQ(line.code, StatusNotAnswering);
        EXPECT_TRUE(line.out.startsWith("an instance runs but does not answer; from the files: total "))
            << line.out.constData();
    }
    // "--check": its exit status and its line.
    std::pair<int, QByteArray> check() const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(NETTAL_BINARY),
                {QStringLiteral("--check"), QStringLiteral("--file"), dir.path() + QStringLiteral("/Nettal.ini")});
        EXPECT_TRUE(p.waitForFinished(20000));
        return {p.exitCode(), p.readAllStandardOutput()};
    }
    // --check as the instance answers it: asked again while the instance misses its time limit
    // on a loaded machine (it then judges the files, which lag the instance).
    std::pair<int, QByteArray> checkUntil(int code) const
    {
        std::pair<int, QByteArray> result = check();
        for (int again = 0; again < 4 && result.first != code; ++again)
            result = check();
        return result;
    }
    static qint64 Figure(const QJsonObject& o, const char* part, const char* name)
    {
        return o.value(QLatin1String(part)).toObject().value(QLatin1String(name)).toInteger();
    }
    bool answeredByTheInstance(const QString& file) const
    {
        const Asked asked = ask(file);
        return asked.code == 0 && asked.json().value(QLatin1String("source")).toString() == QLatin1String("instance");
    }

    QTemporaryDir dir;
    QString busAddress;
    QString binary;
    QString unshare; // empty: the program runs in the test's own namespaces
    QProcess daemon;
    Program first;
    Program second;
};

TEST_F(StatusBus, TheRunningInstanceAnswersWithMovingFiguresAndSignalsTheLimit)
{
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, QStringLiteral("status-test-%1").arg(::getpid()));
    ASSERT_TRUE(bus.isConnected());
    SignalCounter limit;
    ASSERT_TRUE(bus.connect(QString(), QLatin1String(StatusObjectPath), QLatin1String(StatusInterfaceName),
                            QStringLiteral("LimitReached"), &limit, SLOT(seen())));

    start(first, binary);

    QJsonObject answer;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Until it holds the name it runs without answering.
            answer = ask(iniPath()).json();
            return answer.value(QLatin1String("source")).toString() == QLatin1String("instance")
                && answer.value(QLatin1String("connectionActive")).toBool();
        },
        20000))
        << QJsonDocument(answer).toJson().constData();
    EXPECT_EQ(SchemaViolation(answer), QString());
    EXPECT_TRUE(answer.value(QLatin1String("instanceRuns")).toBool());
    EXPECT_TRUE(answer.value(QLatin1String("monitoring")).toBool());
    EXPECT_EQ(answer.value(QLatin1String("connection")).toString(), QStringLiteral("Simulated ISP"));
    EXPECT_EQ(Figure(answer, "limit", "transferLimitBytes"), 3000000);

    // Under the limit while the instance has counted less than 3 MB.
    if (Figure(answer, "total", "totalBytes") < 2000000) {
        const auto [code, line] = check();
        EXPECT_EQ(code, 0) << line.constData();
        EXPECT_TRUE(line.startsWith("under the transfer limit: ")) << line.constData();
    }

    QTest::qWait(1200);
    const QJsonObject later = status();
    EXPECT_GT(Figure(later, "current", "receivedBytes"), Figure(answer, "current", "receivedBytes"));
    EXPECT_GT(Figure(later, "total", "durationMs"), Figure(answer, "total", "durationMs"));

    // The limit of 3 MB is passed within seconds at 1.1 MB/s: one signal, and the state says so.
    EXPECT_TRUE(QTest::qWaitFor([&] { return limit.count > 0; }, 15000));
    QTest::qWait(600);
    EXPECT_EQ(limit.count, 1);
    EXPECT_TRUE(status().value(QLatin1String("limit")).toObject().value(QLatin1String("reached")).toBool());
    // --check of the running instance says so too.
    const auto [code, line] = checkUntil(1);
    EXPECT_EQ(code, 1) << line.constData();
    EXPECT_TRUE(line.startsWith("transfer limit reached: ")) << line.constData();

    // Introspectable, read only.
    QDBusMessage introspect = QDBusMessage::createMethodCall(
        QLatin1String(StatusBusName), QLatin1String(StatusObjectPath),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QDBusMessage xml = bus.call(introspect, QDBus::Block, 5000);
    ASSERT_EQ(xml.type(), QDBusMessage::ReplyMessage);
    const QString text = xml.arguments().value(0).toString();
    EXPECT_TRUE(text.contains(QLatin1String("<interface name=\"org.nettal.Nettal1\">"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QLatin1String("<signal name=\"LimitReached\"")));
    EXPECT_TRUE(text.contains(QLatin1String("<property name=\"BytesReceivedTotal\" type=\"x\" access=\"read\"")));
    const QString ours = text.section(QLatin1String("<interface name=\"org.nettal.Nettal1\">"), 1)
                             .section(QLatin1String("</interface>"), 0, 0);
    EXPECT_FALSE(ours.contains(QLatin1String("<method"))) << "the interface has no methods";
    QDBusMessage set =
        QDBusMessage::createMethodCall(QLatin1String(StatusBusName), QLatin1String(StatusObjectPath),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set << QLatin1String(StatusInterfaceName) << QStringLiteral("BytesReceivedTotal")
        << QVariant::fromValue(QDBusVariant(qlonglong{0}));
    EXPECT_EQ(bus.call(set, QDBus::Block, 5000).type(), QDBusMessage::ErrorMessage);
    QDBusConnection::disconnectFromBus(bus.name());
}

TEST_F(StatusBus, AStoppedBusHoldsNeitherTheStartNorTheStatusNorTheEnd)
{
    daemonSignal(SIGSTOP);
    // No instance: the files, as when none runs.
    const Asked none = ask(iniPath());
    EXPECT_EQ(none.code, 0) << none.err.constData();
    EXPECT_EQ(none.json().value(QLatin1String("source")).toString(), QStringLiteral("files"));
    EXPECT_FALSE(none.json().value(QLatin1String("instanceRuns")).toBool());

    // The program starts all the same (its connects once waited for the bus without end) and
    // says why it is not on the bus.
    start(first, binary);
    ASSERT_TRUE(first.waitFor("NETTAL-RUNNING")) << first.err.constData();
    ASSERT_TRUE(first.waitFor("Not on the session bus: it does not answer")) << first.err.constData();
    expectNotAnswering(iniPath(), 3000000);

    // The bus comes back: the name the program asked for is granted then.
    daemonSignal(SIGCONT);
    EXPECT_TRUE(first.waitFor("on the session bus now as org.nettal.Nettal1")) << first.err.constData();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answeredByTheInstance(iniPath()); }, 20000));

    // Stopped again: the program still ends at once, and so does the question.
    daemonSignal(SIGSTOP);
    expectNotAnswering(iniPath(), 3000000);
    QElapsedTimer clock;
    clock.start();
    first.signal(SIGTERM);
    EXPECT_TRUE(first.process.waitForFinished(30000));
    EXPECT_LT(clock.elapsed(), HangMs) << "the end hangs";
    std::printf("[ figures ] the end on a stopped bus: %lld ms\n", static_cast<long long>(clock.elapsed()));
    EXPECT_EQ(first.process.exitCode(), 0);
}

TEST_F(StatusBus, AStoppedInstanceIsSaidToRunWithoutAnswering)
{
    start(first, binary);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answeredByTheInstance(iniPath()); }, 20000)) << first.err.constData();
    first.signal(SIGSTOP);
    expectNotAnswering(iniPath(), 3000000);
    first.signal(SIGCONT);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answeredByTheInstance(iniPath()); }, 20000));
}

TEST_F(StatusBus, ASecondInstanceWithoutTheBusNameSaysSoAndIsAnsweredFromItsOwnFiles)
{
    start(first, binary, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answeredByTheInstance(iniPath()); }, 20000)) << first.err.constData();

    // A copy in a folder of its own, started after the question (its boxes answer Yes).
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    start(second, programFolder(copy.path(), 5000000), false);
    ASSERT_TRUE(second.waitFor("Another instance of Plaskit Nettal seems to be running")) << second.err.constData();
    ASSERT_TRUE(second.waitFor("Not on the session bus: another Nettal holds the name org.nettal.Nettal1"))
        << second.err.constData();

    expectNotAnswering(copy.path() + QStringLiteral("/Nettal.ini"), 5000000);
    // The first still answers for its own file.
    const QJsonObject o = status();
    EXPECT_EQ(o.value(QLatin1String("source")).toString(), QStringLiteral("instance"));
    EXPECT_EQ(Figure(o, "limit", "transferLimitBytes"), 3000000);
}

} // namespace
} // namespace nettal::test

#include "status_bus_test.moc"
