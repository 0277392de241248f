#pragma once

#include "ui/tray/notification_area.h"

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

namespace nettal::shell {

// The notification area on QSystemTrayIcon: one icon, the left click reported as the left
// button's release and the context request as the right button's release.
class QtNotificationArea final : public QObject, public NotificationArea {
    Q_OBJECT
public:
    QtNotificationArea();
    ~QtNotificationArea() override;

    BOOL Shell_NotifyIconA(DWORD message, const NOTIFYICONDATAA& data) override;
    bool BalloonsSupported() const override;
    bool SystemTrayAvailable() const override;
    void ShowPopupMenu(QMenu* menu) override;

private:
    void apply(const NOTIFYICONDATAA& data);
    void activated(QSystemTrayIcon::ActivationReason reason);

    std::unique_ptr<QSystemTrayIcon> icon_;
    NotifyIconWindow* owner_ = nullptr;
    UINT callbackMessage_ = 0;
};

} // namespace nettal::shell
