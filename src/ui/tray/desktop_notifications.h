#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace nettal::shell {

// The desktop's notification service (org.freedesktop.Notifications) on a D-Bus connection.
// Each notification replaces the one shown before, so balloons never pile up.
class DesktopNotifications final : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);

    // True while a notification service runs on the bus.
    bool available() const;
    // Sends without waiting: the service's answer (the id to replace next time) arrives later.
    void show(const QString& title, const QString& text, int timeoutMs);
    // The id of the notification shown last (0 before the first answer).
    quint32 lastId() const { return lastId_; }

Q_SIGNALS:
    void answered();

private:
    QDBusConnection bus_;
    quint32 lastId_ = 0;
};

} // namespace nettal::shell
