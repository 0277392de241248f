/*
 * Runs a private session bus in a temporary folder and, on it, a Python child process that plays
 * NetworkManager, then drives that mock through a client connection of its own. The constructor
 * brings up daemon, client and mock in that order; the first step that fails leaves its reason in
 * failure_ and ends the set-up. Starting and stopping the mock both wait until the bus agrees
 * about who owns the service name, so a caller can rely on the new state at once. The methods that
 * set the mock up go through call(), which turns an error reply into a failed expectation. The
 * destructor takes things down in reverse.
 */
#include "nm_mock.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace nettal::test {

namespace {

const QString MockService = QStringLiteral("org.freedesktop.NetworkManager");
const QString MockMain = QStringLiteral("/org/freedesktop");
const QString MockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
constexpr char Python[] = "/usr/bin/python3";

// Qt keeps bus connections by name for the whole process, so every NmMock takes a new number; with
// a repeated name it could be handed a connection to an earlier daemon.
int clientCount = 0;

} // namespace

NmMock::NmMock()
{
    // addProfile() sends this nested map, and QtDBus can only marshal a type that has been
    // registered.
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    if (!dir_.isValid()) {
        failure_ = QStringLiteral("no temporary folder");
        return;
    }
    QProcess daemon;
    // With --fork the started process ends as soon as the daemon runs in the background, which is
    // what lets waitForFinished() return; the daemon's own pid must therefore come from the
    // output.
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nosyslog"), QStringLiteral("--fork"),
                  QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1"),
                  QStringLiteral("--address=unix:path=") + dir_.path() + QStringLiteral("/bus")});
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0) {
        failure_ = QStringLiteral("dbus-daemon (Debian package dbus) did not start: ") + daemon.errorString();
        return;
    }
    // The output is the address, a line break, the pid and a line break, which splits into three
    // parts, the last one empty. Fewer than two parts means that no pid line came.
    const QStringList lines = QString::fromLocal8Bit(daemon.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (lines.size() < 2) {
        failure_ = QStringLiteral("dbus-daemon told no address");
        return;
    }
    address_ = lines.at(0).trimmed();
    // Text that is no number gives 0, and the destructor signals only a pid above 0.
    daemonPid_ = lines.at(1).trimmed().toLongLong();
    clientName_ = QStringLiteral("nettal-test-client-%1").arg(++clientCount);
    client_ = QDBusConnection::connectToBus(address_, clientName_);
    if (!client_.isConnected()) {
        failure_ = QStringLiteral("the test's bus cannot be reached");
        return;
    }
    if (!startNetworkManager())
        failure_ = QStringLiteral("python3-dbusmock's NetworkManager template did not start");
}

NmMock::~NmMock()
{
    // The mock goes first: stopNetworkManager() asks the bus through client_ whether the name is
    // free, so the connection must still be open here.
    stopNetworkManager();
    QDBusConnection::disconnectFromBus(clientName_);
    if (daemonPid_ > 0) {
        ::kill(static_cast<pid_t>(daemonPid_), SIGTERM);
        // The daemon removes its socket as it ends; the folder goes only after that.
        const QString socket = dir_.path() + QStringLiteral("/bus");
        // 200 rounds of 10 ms bound the wait at about two seconds, should the socket stay.
        for (int i = 0; i < 200 && QFile::exists(socket); ++i)
            QThread::msleep(10);
    }
}

// Asks the bus every 20 ms whether the service name has an owner, until the answer equals owned or
// 15 seconds have passed. An error reply matches neither wish, so it just leads to another round.
bool NmMock::waitForOwner(bool owned)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        ask.setArguments({MockService});
        const QDBusMessage reply = client_.call(ask);
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool() == owned)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// True only once the process runs and its name is on the bus. After a failure mock_ stays set, so
// stopNetworkManager() still ends a process that came up too late.
bool NmMock::startNetworkManager()
{
    mock_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for the child only: the mock takes the private daemon for the system bus, while the
    // test's own environment stays as it was.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);
    mock_->setProcessEnvironment(env);
    // Both streams share one file, and a restarted mock writes to it again; Append keeps the
    // earlier output.
    mock_->setStandardOutputFile(dir_.path() + QStringLiteral("/mock.log"), QIODevice::Append);
    mock_->setStandardErrorFile(dir_.path() + QStringLiteral("/mock.log"), QIODevice::Append);
    mock_->start(QString::fromLatin1(Python),
                 {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                  QStringLiteral("networkmanager")});
    if (!mock_->waitForStarted(10000))
        return false;
    return waitForOwner(true);
}

void NmMock::stopNetworkManager()
{
    if (!mock_)
        return;
    // A process held by SIGSTOP does not act on SIGTERM until it is continued; without this a
    // frozen mock would sit out the five seconds and be killed.
    thaw();
    mock_->terminate();
    if (!mock_->waitForFinished(5000)) {
        mock_->kill();
        mock_->waitForFinished(5000);
    }
    mock_.reset();
    // Waiting for the name to go keeps a following startNetworkManager() from mistaking the old
    // owner for the new one.
    if (client_.isConnected())
        waitForOwner(false);
}

// The frozen process keeps its connection, so the bus still reports the name as owned; only
// replies stop coming.
void NmMock::freeze()
{
    if (mock_)
        ::kill(static_cast<pid_t>(mock_->processId()), SIGSTOP);
}

void NmMock::thaw()
{
    if (mock_)
        ::kill(static_cast<pid_t>(mock_->processId()), SIGCONT);
}

QDBusMessage NmMock::call(const QString& path, const QString& interface, const QString& method,
                          const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(MockService, path, interface, method);
    message.setArguments(arguments);
    // Blocks until the reply or the timeout. An error does not end the test: the reply is returned
    // all the same, and the callers' value(0) then yields no usable path.
    const QDBusMessage reply = client_.call(message);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
        << method.toStdString() << ": " << reply.errorMessage().toStdString();
    return reply;
}

QString NmMock::addEthernetDevice(const QString& name, const QString& interfaceName)
{
    const QDBusMessage reply =
        call(MockMain, MockInterface, QStringLiteral("AddEthernetDevice"), {name, interfaceName, 30});
    return reply.arguments().value(0).toString();
}

QString NmMock::addProfile(const QString& id, const QString& uuid, const QString& type,
                           const QMap<QString, QVariantMap>& extra)
{
    QMap<QString, QVariantMap> settings = extra;
    // operator[] creates the "connection" group when extra has none; otherwise its other keys
    // stay, and id, uuid and type replace any given there.
    settings[QStringLiteral("connection")].insert(QStringLiteral("id"), id);
    settings[QStringLiteral("connection")].insert(QStringLiteral("uuid"), uuid);
    settings[QStringLiteral("connection")].insert(QStringLiteral("type"), type);
    const QDBusMessage reply = call(QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
                                    QStringLiteral("org.freedesktop.NetworkManager.Settings"),
                                    QStringLiteral("AddConnection"), {QVariant::fromValue(settings)});
    // This reply carries a D-Bus object path, not a plain string as from the mock's own Add
    // methods, hence the cast.
    return qvariant_cast<QDBusObjectPath>(reply.arguments().value(0)).path();
}

QString NmMock::addActive(const QString& device, const QString& profile, const QString& name, unsigned state)
{
    // An empty device becomes an empty list, not a list with one empty path in it.
    const QStringList devices = device.isEmpty() ? QStringList() : QStringList{device};
    const QDBusMessage reply = call(MockMain, MockInterface, QStringLiteral("AddActiveConnection"),
                                    {devices, profile, QStringLiteral("/"), name, state});
    return reply.arguments().value(0).toString();
}

void NmMock::removeActive(const QString& device, const QString& active)
{
    call(MockMain, MockInterface, QStringLiteral("RemoveActiveConnection"), {device, active});
}

void NmMock::setProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value)
{
    // Set takes its value as a D-Bus variant. QDBusVariant keeps that wrapping; a bare QVariant
    // would travel as the type it holds.
    call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
         {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

void NmMock::addProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value)
{
    call(path, MockInterface, QStringLiteral("AddProperty"),
         {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

void NmMock::replaceActivate(const QString& code)
{
    // The signatures mean three object paths in and one out, so the given code has to produce an
    // object path.
    call(QStringLiteral("/org/freedesktop/NetworkManager"), MockInterface, QStringLiteral("AddMethod"),
         {QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("ActivateConnection"), QStringLiteral("ooo"),
          QStringLiteral("o"), code});
}

} // namespace nettal::test
