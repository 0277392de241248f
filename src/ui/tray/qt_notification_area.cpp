/*
 * Carries out the shell-style tray calls on a single QSystemTrayIcon. Shell_NotifyIconA creates,
 * changes or destroys the icon, and apply() copies over just the record fields whose flags are
 * set. In the other direction, the icon's activation is turned into a mouse message number and
 * handed to the owner named in the record. The free functions at the end choose which notification
 * area the program talks to, an installed one or the real one.
 */
#include "ui/tray/qt_notification_area.h"

#include "ui/tray/desktop_notifications.h"
#include "ui/ui_state.h"

#include <QCursor>
#include <QMenu>

namespace nettal::shell {

namespace {

QSystemTrayIcon::MessageIcon BalloonIcon(DWORD kind)
{
    switch (kind) {
    case NIIF_INFO: return QSystemTrayIcon::Information;
    case NIIF_WARNING: return QSystemTrayIcon::Warning;
    case NIIF_ERROR: return QSystemTrayIcon::Critical;
    default: return QSystemTrayIcon::NoIcon;
    }
}

// The installed area is borrowed, not owned, and takes precedence over the real one.
struct InstalledArea {
    NotificationArea* installed = nullptr;
    // The real one, made when first asked for; it goes with the windows.
    std::unique_ptr<QtNotificationArea> real;
};
InstalledArea& area() { return UiState::current().internals.get<InstalledArea>(); }

} // namespace

QtNotificationArea::QtNotificationArea() : notifications_(std::make_unique<DesktopNotifications>()) {}

QtNotificationArea::QtNotificationArea(const QDBusConnection& bus)
    : notifications_(std::make_unique<DesktopNotifications>(bus))
{
}

QtNotificationArea::~QtNotificationArea() = default;

BOOL QtNotificationArea::Shell_NotifyIconA(DWORD message, const NOTIFYICONDATAA& data)
{
    switch (message) {
    case NIM_ADD:
        // One icon at a time: a second add fails and leaves the existing icon as it is.
        if (icon_)
            return 0;
        icon_ = std::make_unique<QSystemTrayIcon>();
        owner_ = (data.uFlags & NIF_MESSAGE) ? data.hWnd : nullptr;
        callbackMessage_ = data.uCallbackMessage;
        connect(icon_.get(), &QSystemTrayIcon::activated, this, &QtNotificationArea::activated);
        if (menu_)
            icon_->setContextMenu(menu_);
        // The record is applied before show(), so the icon has its picture and tip when it first
        // appears.
        apply(data);
        icon_->show();
        return 1;
    case NIM_MODIFY:
        if (!icon_)
            return 0;
        apply(data);
        return 1;
    case NIM_DELETE:
        if (!icon_)
            return 0;
        icon_.reset();
        owner_ = nullptr;
        // The menu is forgotten with the icon, so it has to be set again after the next add.
        menu_ = nullptr;
        return 1;
    case NIM_SETVERSION: return icon_ ? 1 : 0;
    default: return 0;
    }
}

void QtNotificationArea::apply(const NOTIFYICONDATAA& data)
{
    // Needs an existing icon. Fields without their flag keep their value: a record with NIF_INFO
    // alone shows a balloon and leaves picture, tip and owner untouched.
    if (data.uFlags & NIF_ICON)
        icon_->setIcon(data.hIcon);
    if (data.uFlags & NIF_TIP)
        icon_->setToolTip(data.szTip);
    if (data.uFlags & NIF_MESSAGE) {
        owner_ = data.hWnd;
        callbackMessage_ = data.uCallbackMessage;
    }
    if ((data.uFlags & NIF_INFO) && !data.szInfo.isEmpty())
        showBalloon(data);
}

void QtNotificationArea::showBalloon(const NOTIFYICONDATAA& data)
{
    const int timeout = static_cast<int>(data.uTimeoutOrVersion);
    // Asked anew for each balloon, so a service that starts later is picked up. The balloon's icon
    // kind reaches only Qt's own balloon.
    if (notifications_->available())
        notifications_->show(data.szInfoTitle, data.szInfo, timeout);
    else
        icon_->showMessage(data.szInfoTitle, data.szInfo, BalloonIcon(data.dwInfoFlags), timeout);
}

void QtNotificationArea::activated(QSystemTrayIcon::ActivationReason reason)
{
    if (!owner_)
        return;
    UINT mouseMessage = 0;
    switch (reason) {
    case QSystemTrayIcon::Trigger: mouseMessage = WM_LBUTTONUP; break;
    case QSystemTrayIcon::Context: mouseMessage = WM_RBUTTONUP; break;
    case QSystemTrayIcon::DoubleClick: mouseMessage = WM_LBUTTONDBLCLK; break;
    case QSystemTrayIcon::MiddleClick: mouseMessage = WM_MBUTTONUP; break;
    default: return;
    }
    // With WM_MOUSEMOVE as the registered callback message, a left click arrives at the owner as
    // (512, 514).
    owner_->notifyIconCallback(callbackMessage_, mouseMessage);
}

bool QtNotificationArea::BalloonsSupported() const { return QSystemTrayIcon::supportsMessages(); }

bool QtNotificationArea::SystemTrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void QtNotificationArea::SetContextMenu(QMenu* menu)
{
    // Remembered even without an icon, for NIM_ADD to attach. Neither this class nor
    // QSystemTrayIcon owns the menu.
    menu_ = menu;
    if (icon_)
        icon_->setContextMenu(menu);
}

void QtNotificationArea::ShowPopupMenu(QMenu* menu)
{
    // The tray shows the icon's own menu itself; a second popup would cover it.
    if (icon_ && menu && icon_->contextMenu() == menu)
        return;
    menu->popup(QCursor::pos());
}

NotificationArea& notificationArea()
{
    InstalledArea& a = area();
    if (a.installed)
        return *a.installed;
    // Made on first use, so when another area is installed beforehand this call creates no real
    // one and starts no bus connection.
    if (!a.real)
        a.real = std::make_unique<QtNotificationArea>();
    return *a.real;
}

void SetNotificationArea(NotificationArea* installed) { area().installed = installed; }

} // namespace nettal::shell
