/*
 * Sends notifications to the desktop service over D-Bus without blocking the caller. The id from
 * each successful reply is kept and goes out with the next call, which is how one notification
 * replaces another.
 */
#include "ui/tray/desktop_notifications.h"

#include <QDBusConnectionInterface>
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

} // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {}

bool DesktopNotifications::available() const
{
    // interface() gives null without a bus connection, so both are tested before it is used below.
    if (!bus_.isConnected() || !bus_.interface())
        return false;
    return bus_.interface()->isServiceRegistered(Service).value();
}

void DesktopNotifications::show(const QString& title, const QString& text, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), DesktopEntry);
    // The Notify signature fixes the order and the D-Bus types, which Qt takes from the C++ types:
    // hence a quint32 id and a qint32 time-out.
    call << QStringLiteral("Nettal") << lastId_ << DesktopEntry << title << text << QStringList() << hints
         << static_cast<qint32>(timeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<quint32> reply = *finished;
        // A failed call leaves the earlier id in place.
        if (!reply.isError())
            lastId_ = reply.value();
        // The watcher is still emitting its signal here, so it must not be deleted directly.
        finished->deleteLater();
        Q_EMIT answered();
    });
}

} // namespace nettal::shell
