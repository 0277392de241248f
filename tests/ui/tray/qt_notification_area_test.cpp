#include "ui/tray/qt_notification_area.h"

#include <QSystemTrayIcon>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using namespace shell;

// The real area keeps to the shell's answers: one icon, changes only while it exists.
TEST(QtNotificationAreaTest, AnswersLikeTheShell)
{
    QtNotificationArea area;
    NOTIFYICONDATAA data;
    data.uID = 1;
    data.uFlags = NIF_ICON | NIF_TIP;
    data.szTip = QStringLiteral("tip");
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_MODIFY, data), 0);
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_ADD, data), 1);
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_ADD, data), 0);
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_SETVERSION, data), 1);
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_MODIFY, data), 1);
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_DELETE, data), 1);
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_DELETE, data), 0);
    EXPECT_EQ(area.SystemTrayAvailable(), QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_EQ(area.BalloonsSupported(), QSystemTrayIcon::supportsMessages());
}

} // namespace
} // namespace nettal
