#pragma once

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

// The hidden tray form: the notification-area icon, its menu and balloons.
class frmSysTray : public QObject {
    Q_OBJECT
public:
    explicit frmSysTray(QObject* parent = nullptr);
    ~frmSysTray() override;

    bool AddToSysTray(std::int32_t iconType, std::int32_t iconMessage);
    bool ToggleSysTray(std::int32_t iconType, std::int32_t iconMessage);
    bool RemoveFromSysTray();
    void ShowBalloonTip(const QString& message, const QString& title, std::int32_t icon, std::int32_t timeoutMs);

    // The popup menu; entries by index 0 to 6 as the menu shows them.
    QMenu* mnuPopUp = nullptr;
    QAction* mnuPopUpEntry(int index) const;
    void mnuPopUpEntry_Click(int index);

    // Decides once whether balloons can be shown; run by the constructor.
    void Form_Initialize();
    // A mouse action on the icon; x carries the mouse message number (514 left release,
    // 517 right release).
    void picSysTrayHook_MouseMove(int button, int shift, int x, int y);

    // The one record used for every call to the notification area.
    shell::NOTIFYICONDATAA TrayIconData;
    std::int32_t CurrentIconType = 0;
    std::int32_t CurrentIconMessage = 0;
    bool BalloonSupported = false;

    QIcon imgSysTray;
    QIcon imgSysTrayOnline;
    QIcon imgSysTrayOffline;

private:
    class Hook;
    void setIconAndTip(std::int32_t iconType, std::int32_t iconMessage);
    void connectFromMenu();

    std::unique_ptr<Hook> picSysTrayHook;
    std::array<QAction*, 7> entries_{};
    bool added_ = false;
};

} // namespace nettal
