#pragma once

// The notification area in the shape of the shell's Shell_NotifyIconA: one record describes
// the icon, its tool tip, the owner that receives mouse actions, and balloons.

#include <QIcon>
#include <QString>

#include <cstdint>

class QMenu;

namespace nettal::shell {

using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using BOOL = int;

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;
constexpr DWORD NIM_SETVERSION = 4;

constexpr UINT NIF_MESSAGE = 1;
constexpr UINT NIF_ICON = 2;
constexpr UINT NIF_TIP = 4;
constexpr UINT NIF_INFO = 16;

constexpr UINT NOTIFYICON_VERSION = 3;

constexpr DWORD NIIF_NONE = 0;
constexpr DWORD NIIF_INFO = 1;
constexpr DWORD NIIF_WARNING = 2;
constexpr DWORD NIIF_ERROR = 3;

// Mouse messages the owner receives as the callback's second number.
constexpr UINT WM_MOUSEMOVE = 512;
constexpr UINT WM_LBUTTONDOWN = 513;
constexpr UINT WM_LBUTTONUP = 514;
constexpr UINT WM_LBUTTONDBLCLK = 515;
constexpr UINT WM_RBUTTONDOWN = 516;
constexpr UINT WM_RBUTTONUP = 517;
constexpr UINT WM_MBUTTONUP = 520;

// Record sizes: with balloon fields, and the older record without them.
constexpr DWORD NOTIFYICONDATA_SIZE = 488;
constexpr DWORD NOTIFYICONDATA_V1_SIZE = 88;

// Field capacities in characters, the terminating NUL included.
constexpr int TipCapacity = 128;
constexpr int TipCapacityV1 = 64;
constexpr int InfoCapacity = 256;
constexpr int InfoTitleCapacity = 64;

// The window that receives the icon's callback message.
class NotifyIconWindow {
public:
    virtual ~NotifyIconWindow() = default;
    virtual void notifyIconCallback(UINT callbackMessage, UINT mouseMessage) = 0;
};

struct NOTIFYICONDATAA {
    DWORD cbSize = 0;
    NotifyIconWindow* hWnd = nullptr;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    QIcon hIcon;
    QString szTip;
    QString szInfo;
    UINT uTimeoutOrVersion = 0; // balloon time-out in ms; the version on NIM_SETVERSION
    QString szInfoTitle;
    DWORD dwInfoFlags = 0; // balloon icon kind
};

// The platform's notification area. The program uses the real one on QSystemTrayIcon; tests
// install a recorder.
class NotificationArea {
public:
    virtual ~NotificationArea() = default;
    // Non-zero on success.
    virtual BOOL Shell_NotifyIconA(DWORD message, const NOTIFYICONDATAA& data) = 0;
    virtual bool BalloonsSupported() const = 0;
    // False where no tray host runs: an icon would be invisible there.
    virtual bool SystemTrayAvailable() const = 0;
    // The icon's own menu: a tray host shows it itself (a StatusNotifierItem host gets it over
    // D-Bus), so it reaches trays that never report the right button to the program.
    virtual void SetContextMenu(QMenu* menu) = 0;
    // Pops the menu up at the mouse position, unless the tray already shows it as the icon's
    // own menu.
    virtual void ShowPopupMenu(QMenu* menu) = 0;
};

NotificationArea& notificationArea();
// Installs a notification area; null restores the real one.
void SetNotificationArea(NotificationArea* area);

} // namespace nettal::shell
