/*
 * Sends balloons to the desktop's notification service over D-Bus, on a connection handed in or on
 * a session-bus connection of its own that is made in the background. Both kinds are reached
 * through bus(), which is empty while there is no connection. Callers ask available() first, then
 * show(). The id in each answer is kept and sent with the next call, which makes the service
 * replace the earlier balloon.
 */
#include "ui/tray/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace nettal::shell {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
// The launcher id; the service finds the icon and the program's name through it.
const QString DesktopEntry = QStringLiteral("org.nettal.Nettal");
constexpr int AvailableLimitMs = 1000;

} // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {}

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent)
{
    if (!SessionBusAvailable())
        return;
    static int connections = 0;
    // Qt looks connections up by name across the process, so a counter keeps instances apart:
    // nettal-notifications-1, then nettal-notifications-2.
    connectionName_ = QStringLiteral("nettal-notifications-%1").arg(++connections);
    connect_ = std::make_unique<SessionBusConnect>(connectionName_, SessionBusConnect::Patience::UntilAnswered);
}

DesktopNotifications::~DesktopNotifications()
{
    // Only a connection made here is closed; one passed in by the caller stays open.
    if (connect_) {
        connect_->cancel();
        if (connect_->wait(0))
            QDBusConnection::disconnectFromBus(connectionName_);
    }
}

std::optional<QDBusConnection> DesktopNotifications::bus() const
{
    if (connect_)
        return connect_->wait(0);
    return bus_;
}

bool DesktopNotifications::available() const
{
    const std::optional<QDBusConnection> bus = this->bus();
    if (!bus || !bus->isConnected())
        return false;
    // The bus itself answers NameHasOwner and starts nothing for it, so a service that is
    // installed but not running counts as unavailable.
    QDBusMessage question =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    question << Service;
    // A bus that does not answer has no service to show the balloon.
    const QDBusMessage answer = bus->call(question, QDBus::Block, AvailableLimitMs);
    return answer.type() == QDBusMessage::ReplyMessage && answer.arguments().value(0).toBool();
}

void DesktopNotifications::show(const QString& title, const QString& text, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), DesktopEntry);
    // Notify fixes the order and types of these values. The second is the id to replace: 0 opens a
    // new notification, and after an answer of 7 the next call sends 7.
    call << QStringLiteral("Nettal") << lastId_ << DesktopEntry << title << text << QStringList() << hints
         << static_cast<qint32>(timeoutMs);
    const std::optional<QDBusConnection> bus = this->bus();
    if (!bus)
        return;
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<quint32> reply = *finished;
        // An error keeps the earlier id; answered() is emitted either way.
        if (!reply.isError())
            lastId_ = reply.value();
        finished->deleteLater();
        Q_EMIT answered();
    });
}

} // namespace nettal::shell
