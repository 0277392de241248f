#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class QMenu;
class QAction;

namespace nettal {

// The hidden tray form: the notification-area icon, its menu and balloons.
class frmSysTray : public QObject {
    Q_OBJECT
public:
    explicit frmSysTray(QObject* parent = nullptr);

    bool AddToSysTray(std::int32_t iconType, std::int32_t iconMessage);
    bool ToggleSysTray(std::int32_t iconType, std::int32_t iconMessage);
    bool RemoveFromSysTray();
    void ShowBalloonTip(const QString& message, const QString& title, std::int32_t icon, std::int32_t timeoutMs);

    // The popup menu; entries by index 0 to 6 as the menu shows them.
    QMenu* mnuPopUp = nullptr;
    QAction* mnuPopUpEntry(int index) const;
    void mnuPopUpEntry_Click(int index);
};

} // namespace nettal
