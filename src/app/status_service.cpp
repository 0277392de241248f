/*
 * Publishes the state of the running program on D-Bus and signals its changes. offer() starts the
 * connect, connected() exports the object and asks for the name, and nameAnswered() takes the
 * first baseline; until that has happened refresh() does nothing. Reads by clients go through
 * StatusAdaptor to a fresh snapshot, while signals go through StatusChanges, which remembers what
 * was told. The free functions at the end reach the service through a pointer held in the
 * application state and do nothing while it is null.
 */
#include "app/status_service.h"

#include "app/app_state.h"
#include "app/status_changes.h"
#include "app/status_command.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <cstdio>
#include <limits>

namespace nettal {

namespace {
struct InstalledService {
    StatusService* service = nullptr;
};

// Returns a reference, so that installing and the destructor can assign through it.
StatusService*& installed() { return appState().internals.get<InstalledService>().service; }

// Everything but the moving counters (IsMovingCounter) is the same.
bool SameState(const StatusSnapshot& a, const StatusSnapshot& b)
{
    // limitReached() is compared on its own because it follows from the totals: it can flip while
    // nothing but counters moves, and that has to be told at once.
    return a.monitoring == b.monitoring && a.connectionActive == b.connectionActive && a.connection == b.connection
        && a.transferLimit == b.transferLimit && a.durationLimit == b.durationLimit
        && a.limitReached() == b.limitReached() && a.file == b.file;
}

} // namespace

// D-Bus export with ExportAdaptors looks for adaptors among the children of the registered object,
// so the service must be the parent; it also deletes the adaptor.
StatusAdaptor::StatusAdaptor(StatusService* service) : QDBusAbstractAdaptor(service), service_(service) {}

// Builds the whole property map for one value, so that a read and PropertiesChanged share the same
// names and conversions.
QVariant StatusAdaptor::property(const char* name) const
{
    return StatusProperties(service_->snapshot()).value(QLatin1String(name));
}

// The names here must be spelled as the keys in StatusProperties: an unknown one gives an invalid
// variant, which reads as false, 0 or empty.
bool StatusAdaptor::monitoringActive() const { return property("MonitoringActive").toBool(); }
bool StatusAdaptor::connectionActive() const { return property("ConnectionActive").toBool(); }
QString StatusAdaptor::connectionName() const { return property("ConnectionName").toString(); }
qlonglong StatusAdaptor::bytesReceivedCurrent() const { return property("BytesReceivedCurrent").toLongLong(); }
qlonglong StatusAdaptor::bytesSentCurrent() const { return property("BytesSentCurrent").toLongLong(); }
qlonglong StatusAdaptor::durationCurrentMs() const { return property("DurationCurrentMs").toLongLong(); }
qlonglong StatusAdaptor::bytesReceivedTotal() const { return property("BytesReceivedTotal").toLongLong(); }
qlonglong StatusAdaptor::bytesSentTotal() const { return property("BytesSentTotal").toLongLong(); }
qlonglong StatusAdaptor::durationTotalMs() const { return property("DurationTotalMs").toLongLong(); }
// Reads -1 when no transfer limit is on, as does durationLimitMs() for the duration.
qlonglong StatusAdaptor::transferLimitBytes() const { return property("TransferLimitBytes").toLongLong(); }
qlonglong StatusAdaptor::durationLimitMs() const { return property("DurationLimitMs").toLongLong(); }
bool StatusAdaptor::limitReached() const { return property("LimitReached").toBool(); }
QString StatusAdaptor::settingsFile() const { return property("SettingsFile").toString(); }

StatusService::StatusService(QObject* parent)
    : QObject(parent), adaptor_(new StatusAdaptor(this)), startLimit_(new QTimer(this))
{
    startLimit_->setSingleShot(true);
    startLimit_->setInterval(BusStartLimitMs);
    // The timer is not stopped when an answer comes, hence the test of settled_. It only gives a
    // notice and leaves the request running.
    connect(startLimit_, &QTimer::timeout, this, [this] {
        if (!settled_)
            tell(StatusText::tr("Not on the session bus: it does not answer; 'nettal --status' answers for this "
                                "instance from its files."));
    });
}

StatusService::~StatusService()
{
    // Leaves the pointer alone when another service has been installed since.
    if (installed() == this)
        installed() = nullptr;
    if (exported_)
        bus_->unregisterObject(QLatin1String(StatusObjectPath));
    // Closing the connection gives the name back; a call would wait for a bus that may hang.
    if (connect_) {
        // Cancelling comes first, because the callback on the connecting thread uses this object.
        // The wait of 0 ms then only asks whether a connection was made that needs closing.
        connect_->cancel();
        if (connect_->wait(0))
            QDBusConnection::disconnectFromBus(busName_);
    }
}

void StatusService::offer()
{
    // A connect_ that is set marks an earlier offer, so a second call does nothing. A missing bus
    // is only printed to stderr; no notice is emitted for it.
    if (connect_ || !SessionBusAvailable()) {
        if (!connect_)
            std::fprintf(stderr, "Nettal: %s\n",
                         StatusText::tr("there is no session bus; 'nettal --status' answers from the files.")
                             .toLocal8Bit()
                             .constData());
        return;
    }
    static int connections = 0;
    busName_ = QStringLiteral("nettal-status-service-%1").arg(++connections);
    connect_ = std::make_unique<SessionBusConnect>(busName_, SessionBusConnect::Patience::UntilAnswered,
                                                   [this](QDBusConnection bus) {
                                                       // On the connecting thread; the service lives on until cancel()
                                                       // has returned.
                                                       QMetaObject::invokeMethod(
                                                           this, [this, bus] { connected(bus); }, Qt::QueuedConnection);
                                                   });
    // Started after the connect, so the limit covers the connect and the request for the name
    // together.
    startLimit_->start();
}

void StatusService::connected(const QDBusConnection& bus)
{
    // Counts as settled, which keeps the start limit from giving a second notice.
    if (!bus.isConnected()) {
        settled_ = true;
        tell(StatusText::tr("Not on the session bus: %1; 'nettal --status' answers for this instance from its files.")
                 .arg(bus.lastError().message()));
        return;
    }
    bus_ = bus;
    // Exported before the name is asked for, so a client that sees the name appear finds the
    // object behind it. The result is kept for the destructor.
    exported_ = bus_->registerObject(QLatin1String(StatusObjectPath), this, QDBusConnection::ExportAdaptors);
    // Not queued behind an owner: a second program of this user keeps out of the way.
    constexpr uint DoNotQueue = 4;
    QDBusMessage request =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << QLatin1String(StatusBusName) << DoNotQueue;
    // No time limit of its own: the start limit tells a bus that is slow, and its late answer
    // still counts (a name granted later but taken for refused would answer nobody knows).
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(request, std::numeric_limits<int>::max()), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        // Not deleted directly, since the watcher is still emitting the signal that runs this.
        watcher->deleteLater();
        nameAnswered(watcher->reply());
    });
}

// Ends the start in one of two ways: registered, with a baseline for later signals, or refused,
// with a notice and refresh() left without effect.
void StatusService::nameAnswered(const QDBusMessage& reply)
{
    settled_ = true;
    constexpr uint PrimaryOwner = 1;
    constexpr uint AlreadyOwner = 4;
    const uint answer = reply.arguments().value(0).toUInt();
    // The type has to be tested too, as an error carries a message in place of the number. With
    // DoNotQueue a name held by another program gives 3, which lands here as a refusal.
    if (reply.type() != QDBusMessage::ReplyMessage || (answer != PrimaryOwner && answer != AlreadyOwner)) {
        tell(reply.type() != QDBusMessage::ReplyMessage
                 ? StatusText::tr("Not on the session bus: %1; 'nettal --status' answers for this instance from its "
                                  "files.")
                       .arg(reply.errorMessage())
                 : StatusText::tr("Not on the session bus: another Nettal holds the name %1; 'nettal --status' "
                                  "answers for this instance from its files.")
                       .arg(QLatin1String(StatusBusName)));
        return;
    }
    registered_ = true;
    refreshed_ = snapshot();
    // Listeners are taken to know this snapshot: the first refresh signals only what differs from
    // it, and the counter interval starts now.
    changes_.emplace(CounterSignalIntervalMs, StatusProperties(*refreshed_), platform().clock->monotonicMs());
    // A limit that is already exceeded at registration therefore sends no LimitReached.
    lastReached_ = refreshed_->limitReached();
    // A start without trouble stays silent; only an earlier notice, such as the one of the start
    // limit, is taken back.
    if (told_)
        tell(QString());
}

// An empty text means success: stderr gets a sentence of its own for it, while the signal passes
// the empty text on.
void StatusService::tell(const QString& text)
{
    told_ = true;
    std::fprintf(
        stderr, "Nettal: %s\n",
        (text.isEmpty() ? StatusText::tr("on the session bus now as %1.").arg(QLatin1String(StatusBusName)) : text)
            .toLocal8Bit()
            .constData());
    std::fflush(stderr);
    Q_EMIT notice(text);
}

StatusSnapshot StatusService::snapshot() const { return RunningStatus(connectionName_); }

// Compares a new snapshot with that of the last refresh, lets StatusChanges choose what to send,
// and reports the crossing of a limit on its own signal.
void StatusService::refresh()
{
    if (!registered_)
        return;
    const StatusSnapshot now = snapshot();
    const std::int64_t nowMs = platform().clock->monotonicMs();
    // The state was told when it changed: while only the counters move and are not due there
    // is nothing to tell, and a poll makes no properties for it.
    const bool quiet = refreshed_ && SameState(now, *refreshed_) && !changes_->countersDue(nowMs);
    // Stored before the quiet return as well. Leaving early cannot miss a limit, because SameState
    // compares limitReached().
    refreshed_ = now;
    if (quiet)
        return;
    const QVariantMap changed = changes_->next(StatusProperties(now), nowMs);
    // Empty when the interval has passed but no counter has moved.
    if (!changed.isEmpty()) {
        QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(StatusObjectPath),
                                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        // The signal carries the interface, the changed values and the names of invalidated
        // properties; the last list is empty, as each change is sent with its value.
        signal << QLatin1String(StatusInterfaceName) << changed << QStringList();
        bus_->send(signal);
    }
    const bool reached = now.limitReached();
    // Sent only on the step from under to over. Falling back under the limit, for instance after a
    // reset of the totals, arms it again.
    if (reached && !lastReached_)
        Q_EMIT adaptor_->LimitReached();
    lastReached_ = reached;
}

// Takes no ownership; the destructor of the service clears the pointer.
void InstallStatusService(StatusService* service) { installed() = service; }

void SetStatusConnectionName(const QString& name)
{
    // Stores the name only; listeners hear of it at the next refresh.
    if (StatusService* service = installed())
        service->setConnectionName(name);
}

void RefreshStatusService()
{
    if (StatusService* service = installed())
        service->refresh();
}

} // namespace nettal
