#include "monitor/backends/networkmanager/nm_bus.h"

#include "monitor/backends/networkmanager/nm_names.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace nettal::nm {

namespace {

QVariant Unwrapped(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

Answer Call(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
            const QVariantList& arguments, int timeLimitMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeLimitMs);
    Answer answer;
    if (reply.type() == QDBusMessage::ReplyMessage)
        answer.values = reply.arguments();
    else
        answer.error =
            reply.errorName().isEmpty() ? QStringLiteral("org.freedesktop.DBus.Error.Failed") : reply.errorName();
    return answer;
}

QVariantMap GetAll(const QDBusConnection& bus, const QString& path, const QString& interface, QString* error)
{
    const Answer a = Call(bus, path, PropertiesInterface, QStringLiteral("GetAll"), {interface});
    if (error)
        *error = a.error;
    if (!a.ok() || a.values.isEmpty())
        return {};
    const QVariant v = a.values.at(0);
    if (v.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<QVariantMap>(qvariant_cast<QDBusArgument>(v));
    return v.toMap();
}

QVariant Get(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& property,
             QString* error)
{
    const Answer a = Call(bus, path, PropertiesInterface, QStringLiteral("Get"), {interface, property});
    if (error)
        *error = a.error;
    return a.ok() && !a.values.isEmpty() ? Unwrapped(a.values.at(0)) : QVariant();
}

QStringList PathsOf(const QVariant& value)
{
    const QVariant v = Unwrapped(value);
    QStringList paths;
    if (v.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument arg = qvariant_cast<QDBusArgument>(v);
        for (const QDBusObjectPath& p : qdbus_cast<QList<QDBusObjectPath>>(arg))
            paths << p.path();
    } else if (v.metaType() == QMetaType::fromType<QList<QDBusObjectPath>>()) {
        for (const QDBusObjectPath& p : qvariant_cast<QList<QDBusObjectPath>>(v))
            paths << p.path();
    } else if (v.canConvert<QStringList>()) {
        paths = v.toStringList();
    }
    return paths;
}

QString PathOf(const QVariant& value)
{
    const QVariant v = Unwrapped(value);
    if (v.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return qvariant_cast<QDBusObjectPath>(v).path();
    return v.toString();
}

ProfileSettings SettingsOf(const QVariant& value)
{
    const QVariant v = Unwrapped(value);
    ProfileSettings settings;
    if (v.metaType() != QMetaType::fromType<QDBusArgument>())
        return settings;
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(v);
    arg.beginMap();
    while (!arg.atEnd()) {
        QString name;
        QVariantMap keys;
        arg.beginMapEntry();
        arg >> name >> keys;
        arg.endMapEntry();
        settings.insert(name, keys);
    }
    arg.endMap();
    return settings;
}

QString OwnerOf(const QDBusConnection& bus)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    message.setArguments({Service});
    const QDBusMessage reply = bus.call(message, QDBus::Block, CallTimeLimitMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().at(0).toString();
}

} // namespace nettal::nm
