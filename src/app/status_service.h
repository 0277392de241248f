#pragma once

// The running program's state on the user's session bus: the name org.nettal.Nettal1, the
// object /org/nettal/Nettal1 with the interface of the same name. Its properties are read
// only and no method changes anything. PropertiesChanged tells a change of state (monitoring,
// the connection, the limits, the file) at once and the moving counters at most every
// CounterSignalIntervalMs: a poll sends nothing while only the counters move, so a bus nobody
// listens on costs next to nothing; Get and GetAll always answer the figures of the last
// poll. LimitReached is sent when a limit that is on comes to be exceeded.

#include "platform/session_bus_connect.h"
#include "app/status_changes.h"
#include "app/status_snapshot.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

namespace nettal {

class StatusService;

class StatusAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.nettal.Nettal1")
    Q_PROPERTY(bool MonitoringActive READ monitoringActive)
    Q_PROPERTY(bool ConnectionActive READ connectionActive)
    Q_PROPERTY(QString ConnectionName READ connectionName)
    Q_PROPERTY(qlonglong BytesReceivedCurrent READ bytesReceivedCurrent)
    Q_PROPERTY(qlonglong BytesSentCurrent READ bytesSentCurrent)
    Q_PROPERTY(qlonglong DurationCurrentMs READ durationCurrentMs)
    Q_PROPERTY(qlonglong BytesReceivedTotal READ bytesReceivedTotal)
    Q_PROPERTY(qlonglong BytesSentTotal READ bytesSentTotal)
    Q_PROPERTY(qlonglong DurationTotalMs READ durationTotalMs)
    Q_PROPERTY(qlonglong TransferLimitBytes READ transferLimitBytes)
    Q_PROPERTY(qlonglong DurationLimitMs READ durationLimitMs)
    Q_PROPERTY(bool LimitReached READ limitReached)
    Q_PROPERTY(QString SettingsFile READ settingsFile)

public:
    explicit StatusAdaptor(StatusService* service);

    bool monitoringActive() const;
    bool connectionActive() const;
    QString connectionName() const;
    qlonglong bytesReceivedCurrent() const;
    qlonglong bytesSentCurrent() const;
    qlonglong durationCurrentMs() const;
    qlonglong bytesReceivedTotal() const;
    qlonglong bytesSentTotal() const;
    qlonglong durationTotalMs() const;
    qlonglong transferLimitBytes() const;
    qlonglong durationLimitMs() const;
    bool limitReached() const;
    QString settingsFile() const;

Q_SIGNALS:
    void LimitReached();

private:
    QVariant property(const char* name) const;
    StatusService* service_;
};

// The counters (bytes and durations) are signalled at most this often.
inline constexpr std::int64_t CounterSignalIntervalMs = 10000;

// A bus that has not taken the name by then is told as not answering; its answer is still taken.
inline constexpr int BusStartLimitMs = 2000;

class StatusService final : public QObject {
    Q_OBJECT
public:
    explicit StatusService(QObject* parent = nullptr);
    ~StatusService() override;

    // Connects to the session bus, exports the object and asks for the name, waiting for none
    // of it: a stopped bus must not stop the program. What comes of it is told by notice().
    void offer();
    bool registered() const { return registered_; }
    StatusSnapshot snapshot() const;
    // The entry name of the connection the poll counts.
    void setConnectionName(const QString& name) { connectionName_ = name; }
    // After a poll or a switch of monitoring: says what changed.
    void refresh();

Q_SIGNALS:
    // Why this instance is not on the bus (`--status` then answers from its files, saying that
    // it runs but does not answer); empty once it holds the name after such a notice.
    void notice(const QString& text);

private:
    void connected(const QDBusConnection& bus);
    void nameAnswered(const QDBusMessage& reply);
    void tell(const QString& text);

    QString connectionName_;
    StatusAdaptor* adaptor_;
    QString busName_; // of the connection of its own
    std::unique_ptr<SessionBusConnect> connect_;
    QTimer* startLimit_;
    // None until connected (a connection made by name would wait for a connect that hangs).
    std::optional<QDBusConnection> bus_;
    bool exported_ = false;
    bool settled_ = false; // the name was granted or refused
    bool told_ = false; // a notice went out
    bool registered_ = false;
    // What listeners were told, from the registration on.
    std::optional<StatusChanges> changes_;
    std::optional<StatusSnapshot> refreshed_; // as the last refresh found it
    bool lastReached_ = false;
};

// The service the program runs, told of every poll (none in tests that do not install it).
void InstallStatusService(StatusService* service);
void RefreshStatusService();
void SetStatusConnectionName(const QString& name);

} // namespace nettal
