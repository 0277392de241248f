#pragma once

#include "ui/tray/notification_area.h"

#include <QDBusConnection>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

namespace nettal::shell {

class DesktopNotifications;

// The notification area on QSystemTrayIcon: one icon, the left click reported as the left
// button's release and the context request as the right button's release. Balloons go to the
// desktop's notification service when one runs on the bus, else to Qt's own balloon; either
// way a new one replaces the one before.
class QtNotificationArea final : public QObject, public NotificationArea {
    Q_OBJECT
public:
    // On the session bus, connected in the background: a stopped bus must not stop the start.
    QtNotificationArea();
    explicit QtNotificationArea(const QDBusConnection& bus);
    ~QtNotificationArea() override;

    BOOL Shell_NotifyIconA(DWORD message, const NOTIFYICONDATAA& data) override;
    bool BalloonsSupported() const override;
    bool SystemTrayAvailable() const override;
    void SetContextMenu(QMenu* menu) override;
    void ShowPopupMenu(QMenu* menu) override;

    // The icon while it is added, for tests.
    QSystemTrayIcon* trayIcon() const { return icon_.get(); }
    DesktopNotifications& notifications() const { return *notifications_; }

private:
    void apply(const NOTIFYICONDATAA& data);
    void activated(QSystemTrayIcon::ActivationReason reason);

    void showBalloon(const NOTIFYICONDATAA& data);

    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<DesktopNotifications> notifications_;
    QPointer<QMenu> menu_;
    NotifyIconWindow* owner_ = nullptr;
    UINT callbackMessage_ = 0;
};

} // namespace nettal::shell
