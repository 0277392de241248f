/*
 * Tests the Qt notification area in two settings. The first tests call it directly and check its
 * return codes and how it handles the context menu. The PrivateBus tests start a D-Bus daemon of
 * their own, register a small notification service on it from a second thread, and follow a
 * balloon from the sender over the bus to the list of received calls. Replies arrive
 * asynchronously, so these tests run the event loop until an id has come back before they look at
 * the results.
 */
#include "ui/tray/desktop_notifications.h"
#include "ui/tray/qt_notification_area.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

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
    // Order matters in this sequence: a change before the add answers 0, as do a second add and a
    // second delete, while the same calls answer 1 when the icon's state allows them.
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

// The menu becomes the icon's own, whether given before or after the add; the tray shows it,
// so the program's own popup stays shut, while any other menu still pops up.
TEST(QtNotificationAreaTest, TheIconCarriesTheContextMenuAndTheTrayShowsIt)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Quit"));
    QMenu other;
    other.addAction(QStringLiteral("Other"));
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "menu before the add" : "menu after the add");
        QtNotificationArea area;
        NOTIFYICONDATAA data;
        data.uFlags = NIF_ICON | NIF_TIP;
        if (before)
            area.SetContextMenu(&menu);
        ASSERT_EQ(area.Shell_NotifyIconA(NIM_ADD, data), 1);
        if (!before)
            area.SetContextMenu(&menu);
        ASSERT_NE(area.trayIcon(), nullptr);
        EXPECT_EQ(area.trayIcon()->contextMenu(), &menu);
        area.ShowPopupMenu(&menu);
        // The request for the icon's own menu must leave it closed; the same request for a menu
        // the icon does not carry opens it.
        EXPECT_FALSE(menu.isVisible());
        area.ShowPopupMenu(&other);
        EXPECT_TRUE(other.isVisible());
        other.hide();
        area.Shell_NotifyIconA(NIM_DELETE, data);
    }
}

// A notification service on a private bus; it runs in a thread of its own, as the desktop's
// would in its own process.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Received {
        quint32 replacesId;
        QString summary;
        QString body;
        qint32 timeout;
    };
    QList<Received> received;
    // Raised before use, so the first notification gets the id 42.
    quint32 nextId = 41;

public Q_SLOTS:
    // Qt derives the D-Bus signature from these parameter types, so their order and types must
    // match the Notify call of the notification specification, including the ones not used here.
    quint32 Notify(const QString&, quint32 replacesId, const QString&, const QString& summary, const QString& body,
                   const QStringList&, const QVariantMap&, qint32 timeout)
    {
        received.append({replacesId, summary, body, timeout});
        // A call that replaces a notification keeps its id, as the specification asks; only a call
        // with 0 gets a new one.
        return replacesId != 0 ? replacesId : ++nextId;
    }
};

class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With --fork the started process exits once the daemon runs in the background. That is
        // why SetUp can wait for it to finish and then read the address and the process id from
        // its output.
        QProcess daemon;
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--fork"), QStringLiteral("--print-address=1"),
                      QStringLiteral("--print-pid=1")});
        // A machine without dbus-daemon skips these tests instead of failing them. TearDown still
        // runs after a skip, with pid left at 0.
        if (!daemon.waitForStarted(5000) || !daemon.waitForFinished(10000) || daemon.exitCode() != 0)
            GTEST_SKIP() << "dbus-daemon could not start";
        const QList<QByteArray> lines = daemon.readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(lines.size(), 2);
        address = QString::fromLatin1(lines[0].trimmed());
        pid = lines[1].trimmed().toInt();
    }
    void TearDown() override
    {
        // The thread has to end before the fixture is destroyed: destroying a QThread that still
        // runs aborts the program.
        if (serviceThread.isRunning()) {
            serviceThread.quit();
            serviceThread.wait();
        }
        // Qt keeps connections by name. Without this, the next test's connectToBus with the same
        // name would get the old connection, to a daemon that has been stopped.
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        // kill with a pid of 0 would signal the whole process group, the test program included.
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
    QDBusConnection client() { return QDBusConnection::connectToBus(address, QStringLiteral("client")); }
    // Registers the notification service from its own thread.
    void startService()
    {
        // From here on, functions invoked on the service run in serviceThread. The move must come
        // before the invokeMethod call below, which picks the thread by the object's affinity.
        service.moveToThread(&serviceThread);
        serviceThread.start();
        bool registered = false;
        // The blocking call returns only after the function has run, so registered can be captured
        // by reference and read right after. The object is registered before the name, so a client
        // that sees the name also finds the object.
        QMetaObject::invokeMethod(
            &service,
            [&] {
                QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("service"));
                registered = bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                                QDBusConnection::ExportAllSlots)
                    && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(registered);
    }

    QString address;
    int pid = 0;
    NotificationService service;
    QThread serviceThread;
};

// Each balloon replaces the one before instead of piling up: the second notification names
// the first one's id.
TEST_F(PrivateBus, ABalloonReplacesThePreviousNotification)
{
    // Created while the bus has no service yet, so it must report itself as not available.
    DesktopNotifications none(client());
    EXPECT_FALSE(none.available());

    startService();
    DesktopNotifications notifications(client());
    ASSERT_TRUE(notifications.available());
    for (int i = 0; i < 3; ++i) {
        notifications.show(QStringLiteral("Nettal - transfer ticker"), QStringLiteral("line one\nline two"), 10000);
        // The next balloon can only name the previous id once the reply has arrived, so each round
        // waits. In later rounds lastId is already set, and the count of received calls is what
        // holds the loop.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return notifications.lastId() != 0 && service.received.size() == i + 1; }, 5000));
    }
    ASSERT_EQ(service.received.size(), 3);
    EXPECT_EQ(service.received[0].replacesId, 0u);
    // The first call sent 0 and was given 42. The second replaces 42 and gets 42 back, so the
    // third names 42 as well.
    EXPECT_EQ(service.received[1].replacesId, 42u);
    EXPECT_EQ(service.received[2].replacesId, 42u);
    EXPECT_EQ(service.received[2].summary, QStringLiteral("Nettal - transfer ticker"));
    EXPECT_EQ(service.received[2].body, QStringLiteral("line one\nline two"));
    EXPECT_EQ(service.received[2].timeout, 10000);
}

// The area sends its balloons to the service when one runs.
TEST_F(PrivateBus, TheAreaShowsBalloonsThroughTheService)
{
    startService();
    QtNotificationArea area(client());
    NOTIFYICONDATAA data;
    data.uFlags = NIF_ICON | NIF_TIP;
    ASSERT_EQ(area.Shell_NotifyIconA(NIM_ADD, data), 1);
    // The change carries only the balloon, not the icon or the tip set by the add.
    data.uFlags = NIF_INFO;
    data.szInfo = QStringLiteral("text");
    data.szInfoTitle = QStringLiteral("title");
    data.uTimeoutOrVersion = 10000;
    ASSERT_EQ(area.Shell_NotifyIconA(NIM_MODIFY, data), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.notifications().lastId() != 0; }, 5000));
    ASSERT_EQ(service.received.size(), 1);
    EXPECT_EQ(service.received[0].body, QStringLiteral("text"));
    area.Shell_NotifyIconA(NIM_DELETE, data);
}

} // namespace
} // namespace nettal

#include "qt_notification_area_test.moc"
