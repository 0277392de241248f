#include "app/status_service.h"

#include "app/app_state.h"
#include "app/status_changes.h"
#include "app/status_command.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <QDBusMessage>

namespace nettal {

namespace {
struct InstalledService {
    StatusService* service = nullptr;
};

StatusService*& installed() { return appState().internals.get<InstalledService>().service; }

} // namespace

StatusAdaptor::StatusAdaptor(StatusService* service) : QDBusAbstractAdaptor(service), service_(service) {}

QVariant StatusAdaptor::property(const char* name) const
{
    return StatusProperties(service_->snapshot()).value(QLatin1String(name));
}

bool StatusAdaptor::monitoringActive() const { return property("MonitoringActive").toBool(); }
bool StatusAdaptor::connectionActive() const { return property("ConnectionActive").toBool(); }
QString StatusAdaptor::connectionName() const { return property("ConnectionName").toString(); }
qlonglong StatusAdaptor::bytesReceivedCurrent() const { return property("BytesReceivedCurrent").toLongLong(); }
qlonglong StatusAdaptor::bytesSentCurrent() const { return property("BytesSentCurrent").toLongLong(); }
qlonglong StatusAdaptor::durationCurrentMs() const { return property("DurationCurrentMs").toLongLong(); }
qlonglong StatusAdaptor::bytesReceivedTotal() const { return property("BytesReceivedTotal").toLongLong(); }
qlonglong StatusAdaptor::bytesSentTotal() const { return property("BytesSentTotal").toLongLong(); }
qlonglong StatusAdaptor::durationTotalMs() const { return property("DurationTotalMs").toLongLong(); }
qlonglong StatusAdaptor::transferLimitBytes() const { return property("TransferLimitBytes").toLongLong(); }
qlonglong StatusAdaptor::durationLimitMs() const { return property("DurationLimitMs").toLongLong(); }
bool StatusAdaptor::limitReached() const { return property("LimitReached").toBool(); }
QString StatusAdaptor::settingsFile() const { return property("SettingsFile").toString(); }

StatusService::StatusService(QObject* parent)
    : QObject(parent), adaptor_(new StatusAdaptor(this)), bus_(QStringLiteral("nettal-none"))
{
}

StatusService::~StatusService()
{
    if (installed() == this)
        installed() = nullptr;
    if (registered_) {
        bus_.unregisterObject(QLatin1String(StatusObjectPath));
        bus_.unregisterService(QLatin1String(StatusBusName));
    }
}

bool StatusService::registerOn(QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    // Not queued behind an owner: a second program of this user keeps out of the way.
    if (!bus.registerObject(QLatin1String(StatusObjectPath), this, QDBusConnection::ExportAdaptors))
        return false;
    if (!bus.registerService(QLatin1String(StatusBusName))) {
        bus.unregisterObject(QLatin1String(StatusObjectPath));
        return false;
    }
    bus_ = bus;
    registered_ = true;
    changes_.emplace(CounterSignalIntervalMs, StatusProperties(snapshot()), platform().clock->monotonicMs());
    lastReached_ = snapshot().limitReached();
    return true;
}

StatusSnapshot StatusService::snapshot() const { return RunningStatus(connectionName_); }

void StatusService::refresh()
{
    if (!registered_)
        return;
    const StatusSnapshot now = snapshot();
    const QVariantMap properties = StatusProperties(now);
    const QVariantMap changed = changes_->next(properties, platform().clock->monotonicMs());
    if (!changed.isEmpty()) {
        QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(StatusObjectPath),
                                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal << QLatin1String(StatusInterfaceName) << changed << QStringList();
        bus_.send(signal);
    }
    const bool reached = now.limitReached();
    if (reached && !lastReached_)
        Q_EMIT adaptor_->LimitReached();
    lastReached_ = reached;
}

void InstallStatusService(StatusService* service) { installed() = service; }

void SetStatusConnectionName(const QString& name)
{
    if (StatusService* service = installed())
        service->setConnectionName(name);
}

void RefreshStatusService()
{
    if (StatusService* service = installed())
        service->refresh();
}

} // namespace nettal
