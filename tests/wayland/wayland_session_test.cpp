// Nettal's windows as a native Wayland client (run by run_under_weston.sh inside a headless
// weston, with a StatusNotifierItem watcher on a private session bus).

#include "app/qt_message_boxes.h"
#include "ui/dialogs/qt/qt_file_dialogs.h"
#include "support/store/store_fixture.h"
#include "ui/history/history_window.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/statistics/statistics_window.h"
#include "ui/warning/warning_window.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QFileDialog>
#include <QTimer>
#include <QIcon>
#include <QPixmap>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace nettal {
namespace {

class WaylandSessionTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        InstallScreenFit(qApp);
    }
};

// Every window opens; the dialogs and boxes are transient for the window they belong to, as
// Wayland has no other way to keep them together (it ignores absolute positions).
TEST_F(WaylandSessionTest, EveryWindowOpensAndDialogsBelongToTheirWindow)
{
    auto main = std::make_unique<frmMain>();
    auto* options = new frmOptions(main.get());
    auto* warning = new frmWarning(main.get());
    auto history = std::make_unique<frmHistory>();
    auto statistics = std::make_unique<frmStatistics>();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), 10000));
    ShowDialogOver(options, main.get());
    history->show();
    statistics->show();
    warning->ShowWarning();
    const QRect area = main->screen()->availableGeometry();
    for (QWidget* window :
         std::initializer_list<QWidget*>{main.get(), options, history.get(), statistics.get(), warning}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
        EXPECT_LE(window->width(), area.width());
        EXPECT_LE(window->height(), area.height());
    }
    for (QWidget* dialog : std::initializer_list<QWidget*>{options, warning}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        ASSERT_NE(dialog->windowHandle(), nullptr);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), main->windowHandle());
    }

    // A box asked from the active window is its child. The compositor decides activation (a
    // headless weston may grant none), so the box is checked once the window is active.
    options->hide();
    warning->hide();
    main->activateWindow();
    if (QTest::qWaitFor([&] { return main->isActiveWindow(); }, 3000)) {
        const std::unique_ptr<QMessageBox> box =
            CreateMessageBox({QStringLiteral("Over its window")}, MsgButtons::Ok, MsgIcon::Information);
        EXPECT_EQ(box->parentWidget(), main.get());
        box->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get(), 10000));
        ASSERT_NE(box->windowHandle(), nullptr);
        EXPECT_EQ(box->windowHandle()->transientParent(), main->windowHandle());
    } else {
        std::cout << "the compositor activated no window: the box's owner is not checked here\n";
    }
}

// A box or a file dialog asked from the history window is transient for it, so the compositor
// keeps it over that window: while the window is active, and just after a dialog closed, when
// the compositor has not given the activation back yet.
TEST_F(WaylandSessionTest, BoxesAndFileDialogsAreTransientForTheWindowThatAsked)
{
    InstallAskingWindowMemory(qApp);
    auto main = std::make_unique<frmMain>();
    auto history = std::make_unique<frmHistory>();
    main->show();
    history->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history.get(), 10000));
    // The user works in the history window (a headless compositor activates nothing itself).
    QApplication::setActiveWindow(history.get());
    ASSERT_EQ(QApplication::activeWindow(), history.get());
    const auto transientFor = [](QWidget* dialog) {
        return dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
    };
    {
        const std::unique_ptr<QMessageBox> box =
            CreateMessageBox({QStringLiteral("Ok to import?")}, MsgButtons::YesNo, MsgIcon::Question);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get(), 10000));
        EXPECT_EQ(transientFor(box.get()), history->windowHandle());
    }
    QtFileDialogs dialogs;
    QWindow* dialogParent = nullptr;
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
                dialogParent = transientFor(dialog);
                dialog->reject();
            }
    });
    FileDialogRequest request;
    request.title = QStringLiteral("Import");
    EXPECT_EQ(dialogs.show(request).outcome, FileDialogAnswer::Outcome::Cancelled);
    EXPECT_EQ(dialogParent, history->windowHandle());
    // The file dialog has closed and the activation has not come back: the next box still
    // belongs over the history window.
    QApplication::setActiveWindow(nullptr);
    const std::unique_ptr<QMessageBox> box =
        CreateMessageBox({QStringLiteral("Imported.")}, MsgButtons::Ok, MsgIcon::Information);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get(), 10000));
    EXPECT_EQ(transientFor(box.get()), history->windowHandle());
}

// The tray icon is a StatusNotifierItem: it registers with the watcher and offers its menu.
TEST_F(WaylandSessionTest, TheTrayIconRegistersAsAStatusNotifierItem)
{
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    QMenu menu;
    menu.addAction(QStringLiteral("Quit"));
    QPixmap pixels(22, 22);
    pixels.fill(Qt::darkGreen);
    QSystemTrayIcon icon{QIcon(pixels)};
    icon.setContextMenu(&menu);
    icon.setToolTip(QStringLiteral("Nettal"));
    icon.show();
    QDBusInterface mock(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                        QStringLiteral("org.freedesktop.DBus.Mock"), QDBusConnection::sessionBus());
    QString item;
    const bool registered = QTest::qWaitFor(
        [&] {
            const QDBusMessage calls =
                mock.call(QStringLiteral("GetMethodCalls"), QStringLiteral("RegisterStatusNotifierItem"));
            if (calls.type() != QDBusMessage::ReplyMessage || calls.arguments().isEmpty())
                return false;
            const QDBusArgument list = calls.arguments().first().value<QDBusArgument>();
            list.beginArray();
            while (!list.atEnd()) {
                list.beginStructure();
                qulonglong when = 0;
                QVariantList arguments;
                list >> when >> arguments;
                list.endStructure();
                if (!arguments.isEmpty())
                    item = arguments.first().toString();
            }
            list.endArray();
            return !item.isEmpty();
        },
        10000);
    ASSERT_TRUE(registered) << "no RegisterStatusNotifierItem call reached the watcher";
    // Qt registers under its own bus name; the item object answers there.
    const QString service = item.startsWith(QLatin1Char('/')) ? QDBusConnection::sessionBus().baseService() : item;
    QDBusInterface properties(service, QStringLiteral("/StatusNotifierItem"),
                              QStringLiteral("org.freedesktop.DBus.Properties"), QDBusConnection::sessionBus());
    // Asked without blocking: the item lives in this process and answers from its event loop.
    QDBusPendingCall pending = properties.asyncCall(QStringLiteral("Get"), QStringLiteral("org.kde.StatusNotifierItem"),
                                                    QStringLiteral("Menu"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 10000));
    const QDBusPendingReply<QDBusVariant> menuPath = pending;
    ASSERT_TRUE(menuPath.isValid()) << menuPath.error().message().toStdString();
    EXPECT_FALSE(menuPath.value().variant().value<QDBusObjectPath>().path().isEmpty());
}

} // namespace
} // namespace nettal
