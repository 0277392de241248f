#pragma once

#include "ui/tray/notification_area.h"

#include <vector>

namespace nettal::test {

// Records every call to the notification area and lets a test play the user's mouse on the
// icon. Tray host and balloon support are chosen by the test.
class RecordingNotificationArea final : public shell::NotificationArea {
public:
    struct Call {
        shell::DWORD message;
        shell::NOTIFYICONDATAA data;
    };

    shell::BOOL Shell_NotifyIconA(shell::DWORD message, const shell::NOTIFYICONDATAA& data) override
    {
        calls.push_back({message, data});
        if (message == shell::NIM_ADD) {
            owner = data.hWnd;
            callbackMessage = data.uCallbackMessage;
        }
        return result;
    }
    bool BalloonsSupported() const override { return balloons; }
    bool SystemTrayAvailable() const override { return trayAvailable; }
    void SetContextMenu(QMenu* menu) override { contextMenu = menu; }
    void ShowPopupMenu(QMenu* menu) override { popups.push_back(menu); }

    // The shell's report of a mouse message on the icon.
    void mouse(shell::UINT mouseMessage) const
    {
        if (owner)
            owner->notifyIconCallback(callbackMessage, mouseMessage);
    }
    int countOf(shell::DWORD message) const
    {
        int n = 0;
        for (const Call& c : calls)
            n += c.message == message ? 1 : 0;
        return n;
    }

    bool balloons = true;
    bool trayAvailable = true;
    shell::BOOL result = 1;
    std::vector<Call> calls;
    std::vector<QMenu*> popups;
    QMenu* contextMenu = nullptr;
    shell::NotifyIconWindow* owner = nullptr;
    shell::UINT callbackMessage = 0;
};

} // namespace nettal::test
