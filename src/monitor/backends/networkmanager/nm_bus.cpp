/*
 * Sends D-Bus method calls to NetworkManager and turns the replies into plain Qt values. Call
 * blocks its thread until the reply or the time limit, while CallInEventLoop lets the thread's
 * events run meanwhile; both end in an Answer holding either values or a non-empty error name.
 * GetAll and Get build on Call, and PathsOf, PathOf and SettingsOf decode the values found in
 * their results. Nothing is kept between calls, so the functions share no state beyond the
 * connection the caller passes in.
 */
#include "monitor/backends/networkmanager/nm_bus.h"

#include "monitor/backends/networkmanager/nm_names.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

namespace nettal::nm {

namespace {

// Takes off one D-Bus variant layer, as the reply to Properties.Get has; other values pass
// unchanged, so the decoders below accept values from Get and from a GetAll map alike.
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
    // Answer::ok() looks only at the error name, so a failure that carries no name must be given
    // one here, or it would pass as a success without values.
    if (reply.type() == QDBusMessage::ReplyMessage)
        answer.values = reply.arguments();
    else
        answer.error =
            reply.errorName().isEmpty() ? QStringLiteral("org.freedesktop.DBus.Error.Failed") : reply.errorName();
    return answer;
}

Answer CallInEventLoop(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
                       const QVariantList& arguments, int timeLimitMs, bool* interrupted)
{
    if (interrupted)
        *interrupted = false;
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = bus.asyncCall(message, timeLimitMs);
    // A call that has already ended needs no loop and is read directly below.
    if (!pending.isFinished()) {
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QTimer guard; // the bus ends the call at the limit; this only covers a bus that does not
        guard.setSingleShot(true);
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        // The guard runs a second longer than the call's own limit: with 5000 ms it fires at 6000
        // ms, so the bus's time-out error normally comes first.
        guard.start(timeLimitMs + 1000);
        loop.exec();
        // The loop ends in three ways: the answer came (the call is finished), the guard fired (a
        // single-shot timer is then inactive), or something else quit the loop. Only the last
        // leaves the call pending with the guard still running.
        if (!pending.isFinished() && guard.isActive() && interrupted)
            *interrupted = true;
    }
    Answer answer;
    // An interrupted wait ends in NoReply just as a time-out does; only *interrupted tells the two
    // apart.
    if (!pending.isFinished()) {
        answer.error = QStringLiteral("org.freedesktop.DBus.Error.NoReply");
        return answer;
    }
    const QDBusMessage reply = pending.reply();
    if (reply.type() == QDBusMessage::ReplyMessage)
        answer.values = reply.arguments();
    else
        answer.error =
            reply.errorName().isEmpty() ? QStringLiteral("org.freedesktop.DBus.Error.Failed") : reply.errorName();
    return answer;
}

bool RunEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
    // A single-shot timer is inactive once it has fired, so one still running means the loop was
    // quit early.
    return !timer.isActive();
}

QVariantMap GetAll(const QDBusConnection& bus, const QString& path, const QString& interface, QString* error,
                   int timeLimitMs)
{
    const Answer a = Call(bus, path, PropertiesInterface, QStringLiteral("GetAll"), {interface}, timeLimitMs);
    if (error)
        *error = a.error;
    // An object without properties gives an empty map too, so a caller that must tell this from a
    // failure has to pass error.
    if (!a.ok() || a.values.isEmpty())
        return {};
    const QVariant v = a.values.at(0);
    // A property map usually arrives still marshalled, as a QDBusArgument that toMap() cannot
    // read, so it is demarshalled explicitly.
    if (v.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<QVariantMap>(qvariant_cast<QDBusArgument>(v));
    return v.toMap();
}

QVariant Get(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& property,
             QString* error, int timeLimitMs)
{
    const Answer a = Call(bus, path, PropertiesInterface, QStringLiteral("Get"), {interface, property}, timeLimitMs);
    if (error)
        *error = a.error;
    return a.ok() && !a.values.isEmpty() ? Unwrapped(a.values.at(0)) : QVariant();
}

QStringList PathsOf(const QVariant& value)
{
    const QVariant v = Unwrapped(value);
    QStringList paths;
    // The list can come still marshalled, as a ready list of object paths, or as something
    // convertible to strings, where a single string becomes a list of one. Any other value gives
    // an empty list.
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
    // QDBusArgument is read like a stream: each begin needs its matching end, and the key must be
    // taken before the value, or the following reads get out of step.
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

QString OwnerOf(const QDBusConnection& bus, int timeLimitMs)
{
    // This question goes to the bus itself, not to NetworkManager, so a service that hangs still
    // shows its owner. An error or time-out gives the same empty string as a name without an
    // owner.
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    message.setArguments({Service});
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeLimitMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().at(0).toString();
}

} // namespace nettal::nm
