#pragma once

#include "monitor/monitor_ui.h"
#include "ui/tray/notification_area.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QMenu;
class QAction;

namespace nettal {

// The picture the tray icon shows.
enum class TrayIcon : std::int32_t { Standard = 0, Online = 1, Offline = 2 };
// The tip the tray icon shows.
enum class TrayMessage : std::int32_t { NotMonitoring = 0, ActiveConnection = 1, NoActiveConnection = 2 };

// The hidden tray form: the notification-area icon, its menu and balloons.
class frmSysTray : public QObject {
    Q_OBJECT
public:
    explicit frmSysTray(QObject* parent = nullptr);
    ~frmSysTray() override;

    bool AddToSysTray(TrayIcon iconType, TrayMessage iconMessage);
    bool ToggleSysTray(TrayIcon iconType, TrayMessage iconMessage);
    bool RemoveFromSysTray();
    void ShowBalloonTip(const QString& message, const QString& title, BalloonIcon icon, std::int32_t timeoutMs);

    // The popup menu's entries by index 0 to 6 as the menu shows them (object names
    // mnuPopUpEntry0 to mnuPopUpEntry6).
    void mnuPopUpEntry_Click(int index);
    // The monitoring state in the caption of the entry that switches it.
    void ShowMonitoring(bool active);
    // Whether Connect and Disconnect can be chosen.
    void EnableConnect(bool enabled);
    void EnableDisconnect(bool enabled);

    // Decides once whether balloons can be shown; run by the constructor.
    void Form_Initialize();
    // A mouse action on the icon; x carries the mouse message number (514 left release,
    // 517 right release).
    void picSysTrayHook_MouseMove(int button, int shift, int x, int y);

    // The one record used for every call to the notification area.
    shell::NOTIFYICONDATAA TrayIconData;
    TrayIcon CurrentIconType = TrayIcon::Standard;
    TrayMessage CurrentIconMessage = TrayMessage::NotMonitoring;
    bool BalloonSupported = false;

    QIcon imgSysTray;
    QIcon imgSysTrayOnline;
    QIcon imgSysTrayOffline;

Q_SIGNALS:
    // The user switched monitoring from the menu (whether or not it changed).
    void monitoringToggled();

private:
    class Hook;
    void setIconAndTip(TrayIcon iconType, TrayMessage iconMessage);
    void connectFromMenu();

    std::unique_ptr<Hook> picSysTrayHook;
    QMenu* mnuPopUp = nullptr;
    std::array<QAction*, 7> entries_{};
    bool added_ = false;
};

} // namespace nettal
