#pragma once

#include "platform/session_bus_connect.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace nettal::shell {

// The desktop's notification service (org.freedesktop.Notifications) on a D-Bus connection.
// Each notification replaces the one shown before, so balloons never pile up.
class DesktopNotifications final : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);
    // On the session bus, connected in the background; unavailable until connected.
    explicit DesktopNotifications(QObject* parent = nullptr);
    ~DesktopNotifications() override;

    // True while a notification service runs on the bus (asked with a time limit).
    bool available() const;
    // Sends without waiting: the service's answer (the id to replace next time) arrives later.
    void show(const QString& title, const QString& text, int timeoutMs);
    // The id of the notification shown last (0 before the first answer).
    quint32 lastId() const { return lastId_; }

Q_SIGNALS:
    void answered();

private:
    std::optional<QDBusConnection> bus() const;

    std::optional<QDBusConnection> bus_;
    QString connectionName_;
    std::unique_ptr<SessionBusConnect> connect_;
    quint32 lastId_ = 0;
};

} // namespace nettal::shell
