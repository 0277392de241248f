// The running program on a simulated line answers "nettal --status --json" over a session bus
// of its own (a private dbus-daemon), with figures that move, and announces the limit.

#include "app/single_instance.h"
#include "app/status_command.h"

#include "json_schema_check.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <utility>
#include <unistd.h>

namespace nettal::test {

class SignalCounter : public QObject {
    Q_OBJECT
public:
    int count = 0;
public Q_SLOTS:
    void seen() { ++count; }
};

namespace {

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

        binary = dir.path() + QStringLiteral("/nettal");
        ASSERT_TRUE(QFile::copy(QStringLiteral(NETTAL_ANSWERING_BINARY), binary));
        QFile::setPermissions(binary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(QStringLiteral("Nettal.ini"),
              "[RemoteAccess]\r\nBackend=simulated\r\nSimRcvdPerSecond=1000000\r\n"
              "SimSentPerSecond=100000\r\n[Settings]\r\nRefreshInterval=200\r\n"
              "TransferLimit=1\r\nTransferLimitValue=3000000\r\n");
        const QDateTime dialled = QDateTime::currentDateTime();
        write(QStringLiteral("NettalSim.ini"),
              "[Lines]\r\nSimulated ISP=connected " + QByteArray::number(dialled.toMSecsSinceEpoch()) + "\r\n");
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
            if (!program.waitForFinished(20000))
                program.kill();
        }
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            daemon.waitForFinished(5000);
        }
    }

    void write(const QString& name, const QByteArray& text) const
    {
        QFile f(dir.path() + QLatin1Char('/') + name);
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
    QJsonObject status() const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(NETTAL_BINARY),
                {QStringLiteral("--status"), QStringLiteral("--json"), QStringLiteral("--file"),
                 dir.path() + QStringLiteral("/Nettal.ini")});
        EXPECT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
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
    static qint64 Figure(const QJsonObject& o, const char* part, const char* name)
    {
        return o.value(QLatin1String(part)).toObject().value(QLatin1String(name)).toInteger();
    }

    QTemporaryDir dir;
    QString busAddress;
    QString binary;
    QString unshare; // empty: the program runs in the test's own namespaces
    QProcess daemon;
    QProcess program;
};

TEST_F(StatusBus, TheRunningInstanceAnswersWithMovingFiguresAndSignalsTheLimit)
{
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, QStringLiteral("status-test-%1").arg(::getpid()));
    ASSERT_TRUE(bus.isConnected());
    SignalCounter limit;
    ASSERT_TRUE(bus.connect(QString(), QLatin1String(StatusObjectPath), QLatin1String(StatusInterfaceName),
                            QStringLiteral("LimitReached"), &limit, SLOT(seen())));

    program.setProcessEnvironment(environment());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (unshare.isEmpty())
        program.start(binary, {QStringLiteral("/r")});
    else
        program.start(unshare, {QStringLiteral("-rn"), binary, QStringLiteral("/r")});
    ASSERT_TRUE(program.waitForStarted(10000));

    QJsonObject first;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            first = status();
            return first.value(QLatin1String("source")).toString() == QLatin1String("instance")
                && first.value(QLatin1String("connectionActive")).toBool();
        },
        20000))
        << QJsonDocument(first).toJson().constData();
    const QJsonObject schema = [] {
        QFile f(QStringLiteral(NETTAL_SOURCE_DIR "/docs/schema/nettal-status-2.schema.json"));
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }();
    EXPECT_EQ(JsonSchemaViolation(first, schema, schema), QString());
    EXPECT_TRUE(first.value(QLatin1String("monitoring")).toBool());
    EXPECT_EQ(first.value(QLatin1String("connection")).toString(), QStringLiteral("Simulated ISP"));
    EXPECT_EQ(Figure(first, "limit", "transferLimitBytes"), 3000000);

    // Under the limit while the instance has counted less than 3 MB.
    if (Figure(first, "total", "totalBytes") < 2000000) {
        const auto [code, line] = check();
        EXPECT_EQ(code, 0) << line.constData();
        EXPECT_TRUE(line.startsWith("under the transfer limit: ")) << line.constData();
    }

    QTest::qWait(1200);
    const QJsonObject second = status();
    EXPECT_GT(Figure(second, "current", "receivedBytes"), Figure(first, "current", "receivedBytes"));
    EXPECT_GT(Figure(second, "total", "durationMs"), Figure(first, "total", "durationMs"));

    // The limit of 3 MB is passed within seconds at 1.1 MB/s: one signal, and the state says so.
    EXPECT_TRUE(QTest::qWaitFor([&] { return limit.count > 0; }, 15000));
    QTest::qWait(600);
    EXPECT_EQ(limit.count, 1);
    EXPECT_TRUE(status().value(QLatin1String("limit")).toObject().value(QLatin1String("reached")).toBool());
    // --check of the running instance says so too.
    const auto [code, line] = check();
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

} // namespace
} // namespace nettal::test

#include "status_bus_test.moc"
