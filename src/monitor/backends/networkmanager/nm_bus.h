#pragma once

// Small blocking calls to NetworkManager. Each waits at most the given time and never runs
// the event loop: they are made on the reader's thread (nm_reader.h), never on the window's.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace nettal::nm {

constexpr int CallTimeLimitMs = 5000;

// A call's answer: the reply's arguments, or the D-Bus error's name.
struct Answer {
    QVariantList values;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

Answer Call(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
            const QVariantList& arguments = {}, int timeLimitMs = CallTimeLimitMs);

// All properties of an interface of an object; empty with error set when they cannot be read.
QVariantMap GetAll(const QDBusConnection& bus, const QString& path, const QString& interface, QString* error = nullptr,
                   int timeLimitMs = CallTimeLimitMs);
QVariant Get(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& property,
             QString* error = nullptr, int timeLimitMs = CallTimeLimitMs);

// The same call without holding up the calling thread's events: the call is sent, then that
// thread's event loop runs (timers, the window, the tray) until the answer comes or the time
// limit passes (the error is then NoReply). Every caller must allow for anything to happen
// meanwhile, a poll included. *interrupted is set when the loop was ended from outside (the
// program quitting) before the answer came.
Answer CallInEventLoop(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
                       const QVariantList& arguments, int timeLimitMs, bool* interrupted = nullptr);

// Runs the calling thread's event loop for about ms; false when it was ended from outside.
bool RunEventLoopFor(int ms);

// The object paths of an "ao" value, a plain string of an "o" or "s" value.
QStringList PathsOf(const QVariant& value);
QString PathOf(const QVariant& value);

// A profile's settings (a{sa{sv}}): setting name -> key -> value.
using ProfileSettings = QMap<QString, QVariantMap>;
ProfileSettings SettingsOf(const QVariant& value);

// The unique name of NetworkManager's owner on the bus; empty when it has none.
QString OwnerOf(const QDBusConnection& bus, int timeLimitMs = CallTimeLimitMs);

} // namespace nettal::nm
