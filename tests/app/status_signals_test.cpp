// What a listener on the session bus hears of the status service as the polls refresh it: a
// change of state at once, with the counters that moved; counters alone at most every ten
// seconds; nothing while only the counters move within them. A private dbus-daemon serves.

#include "app/status_command.h"
#include "app/status_service.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "support/store/store_fixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace nettal::test {

// The changed properties of each PropertiesChanged heard.
class ChangeListener : public QObject {
    Q_OBJECT
public:
    std::vector<QVariantMap> heard;
public Q_SLOTS:
    void changed(const QString& interface, const QVariantMap& properties, const QStringList&)
    {
        if (interface == QLatin1String(StatusInterfaceName))
            heard.push_back(properties);
    }
};

namespace {

class StatusSignals : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        address = QStringLiteral("unix:path=%1/bus").arg(folder());
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--address=") + address});
        ASSERT_TRUE(daemon.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(address.mid(10)); }, 10000));
        savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    void TearDown() override
    {
        service.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("status-signals-listener"));
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
        daemon.terminate();
        daemon.waitForFinished(5000);
        StoreFixture::TearDown();
    }

    // What the listener hears within a moment after a refresh.
    std::vector<QVariantMap> refreshed(ChangeListener& listener)
    {
        listener.heard.clear();
        service->refresh();
        // A signal sent arrives within moments over a private bus.
        QTest::qWait(300);
        return std::exchange(listener.heard, {});
    }

    QString address;
    QProcess daemon;
    QByteArray savedAddress;
    std::unique_ptr<StatusService> service;
};

TEST_F(StatusSignals, AStateChangeIsToldAtOnceTheMovingCountersEveryTenSeconds)
{
    MonitorStateRecord& m = store().MonitorState;
    m.MonitoringActive = true;
    m.ConnectionActive = true;
    service = std::make_unique<StatusService>();
    service->setConnectionName(QStringLiteral("Test ISP"));
    service->offer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->registered(); }, 10000));

    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("status-signals-listener"));
    ASSERT_TRUE(bus.isConnected());
    ChangeListener listener;
    ASSERT_TRUE(bus.connect(QString(), QLatin1String(StatusObjectPath),
                            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                            &listener, SLOT(changed(QString, QVariantMap, QStringList))));

    // Polls within ten seconds that move only the counters: nothing is sent.
    for (int poll = 0; poll < 3; ++poll) {
        m.BytesRcvdCurrent += 1000;
        m.DurationCurrent += 1000;
        clock.advanceMs(1000);
        EXPECT_TRUE(refreshed(listener).empty()) << "poll " << poll;
    }

    // A change of state goes out at once, with the counters that moved meanwhile.
    m.ConnectionActive = false;
    std::vector<QVariantMap> heard = refreshed(listener);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].value(QStringLiteral("ConnectionActive")), QVariant(false));
    EXPECT_EQ(heard[0].value(QStringLiteral("BytesReceivedCurrent")).toLongLong(), 3000);
    EXPECT_FALSE(heard[0].contains(QStringLiteral("MonitoringActive"))) << "only what changed";
    m.ConnectionActive = true;
    heard = refreshed(listener);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].value(QStringLiteral("ConnectionActive")), QVariant(true));

    // Counters alone: told once ten seconds have passed since they were last told.
    m.BytesRcvdCurrent += 1000;
    clock.advanceMs(9000);
    EXPECT_TRUE(refreshed(listener).empty());
    clock.advanceMs(1000);
    heard = refreshed(listener);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].value(QStringLiteral("BytesReceivedCurrent")).toLongLong(), 4000);
    EXPECT_FALSE(heard[0].contains(QStringLiteral("ConnectionActive")));
    // Nothing moved since: nothing is sent, however long it stays so.
    clock.advanceMs(30000);
    EXPECT_TRUE(refreshed(listener).empty());
}

} // namespace
} // namespace nettal::test

#include "status_signals_test.moc"
