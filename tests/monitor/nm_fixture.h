/*
 * Gives each test a bus and a file tree to itself, the two sources that config() points the back
 * end at. SetUp leaves one Ethernet device on the mock, the matching interface files and an empty
 * route table; the helpers then change either side while a test runs. offeredBy() and
 * activeProfiles() ask the mock itself over D-Bus, so a test can compare the back end's doings
 * with what the bus holds.
 */
#pragma once

// The NetworkManager back end's tests: python3-dbusmock's NetworkManager on a private bus, an
// Ethernet device, and fake sysfs and /proc/net trees for the counters and the kernel's
// default routes.

#include "monitor/backends/networkmanager/networkmanager_backend.h"
#include "nm_mock.h"
#include "support/store/store_fixture.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace nettal::test {

inline const QString NmActive = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
inline const QString NmManager = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString NmDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
inline const QString NmManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
inline const QString NmProfile = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");

class NetworkManagerTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The mock is built with the fixture, before SetUp, so its failure is known here. The skip
        // leaves SetUp at once and the test body does not run.
        if (!mock.failure().isEmpty())
            GTEST_SKIP() << mock.failure().toStdString();
        QDir().mkpath(sys());
        QDir().mkpath(proc());
        setRoutes({});
        eth = mock.addEthernetDevice(QStringLiteral("eth0"), QStringLiteral("ntnm0"));
        setInterface("ntnm0", 7, 1000, 500);
    }

    QString sys() const { return dir.path() + QStringLiteral("/sys/class/net"); }
    QString proc() const { return dir.path() + QStringLiteral("/proc/net"); }
    // The interface's counters, written whole at once as the kernel shows them.
    void setInterface(const char* name, int ifindex, std::uint64_t rx, std::uint64_t tx) const
    {
        const QString base = sys() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(base + QStringLiteral("/statistics"));
        write(base + QStringLiteral("/ifindex"), QByteArray::number(ifindex));
        write(base + QStringLiteral("/statistics/rx_bytes"), QByteArray::number(rx));
        write(base + QStringLiteral("/statistics/tx_bytes"), QByteArray::number(tx));
    }
    // The interface goes at once (renamed away first, as an unplugged adapter vanishes).
    void removeInterface(const char* name) const
    {
        const QString base = sys() + QLatin1Char('/') + QLatin1String(name);
        const QString gone = dir.path() + QStringLiteral("/gone-") + QLatin1String(name);
        // A rename does not replace a folder that still holds files, so leftovers of an earlier
        // removal go first. The files are then deleted outside sys(), where no listing of it shows
        // them half gone.
        QDir(gone).removeRecursively();
        QDir().rename(base, gone);
        QDir(gone).removeRecursively();
    }
    // The kernel's IPv4 default routes: interface -> metric.
    void setRoutes(const std::map<std::string, int>& routes) const
    {
        QByteArray text = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
        // A zero destination with a zero mask is a default route. The map sorts by name, not
        // metric: {{"b", 50}, {"a", 100}} writes a's row first.
        for (const auto& [name, metric] : routes)
            text += QByteArray::fromStdString(name) + "\t00000000\t0100000A\t0003\t0\t0\t" + QByteArray::number(metric)
                + "\t00000000\t0\t0\t0\n";
        // write() adds a newline, so the text's last one is cut; otherwise the file would end in
        // an empty line.
        write(proc() + QStringLiteral("/route"), text.chopped(1));
    }
    static void write(const QString& path, const QByteArray& value)
    {
        // QSaveFile fills a temporary file and renames it on commit, so a reader sees the old
        // value or the new one whole. It makes no folders: they must exist. A failed ASSERT leaves
        // this function alone, and the caller goes on.
        QSaveFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(value + '\n');
        ASSERT_TRUE(f.commit());
    }

    NetworkManagerConfig config(int dialTimeLimitMs = 5000) const
    {
        NetworkManagerConfig c;
        c.busAddress = mock.address().toStdString();
        c.sysClassNet = sys().toStdString();
        c.procNet = proc().toStdString();
        c.dialTimeLimitMs = dialTimeLimitMs;
        return c;
    }

    // The profile offered by the device, so a dial activates it there.
    QString offeredProfile(const QString& id, const QString& uuid, const QString& device = {})
    {
        const QString on = device.isEmpty() ? eth : device;
        const QString profile = mock.addProfile(id, uuid, QStringLiteral("802-3-ethernet"));
        // setProperty replaces the whole list, so the profiles offered so far are read first and
        // the new one is put at the end: a second call leaves two on offer.
        QList<QDBusObjectPath> offered;
        for (const QString& p : offeredBy(on))
            offered << QDBusObjectPath(p);
        offered << QDBusObjectPath(profile);
        mock.setProperty(on, NmDevice, QStringLiteral("AvailableConnections"), QVariant::fromValue(offered));
        return profile;
    }
    QStringList offeredBy(const QString& device)
    {
        QStringList paths;
        const QDBusMessage reply = mock.call(device, QStringLiteral("org.freedesktop.DBus.Properties"),
                                             QStringLiteral("Get"), {NmDevice, QStringLiteral("AvailableConnections")});
        // Get wraps its value in a variant. The array inside is still packed D-Bus data, which
        // qdbus_cast turns into paths; a reply without a variant gives an empty list.
        const QVariant v = qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
        for (const QDBusObjectPath& p : qdbus_cast<QList<QDBusObjectPath>>(v))
            paths << p.path();
        return paths;
    }
    // The active connections NetworkManager has, by their profiles' paths.
    QStringList activeProfiles()
    {
        QStringList profiles;
        const QDBusMessage reply = mock.call(NmManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                             QStringLiteral("Get"), {NmManager, QStringLiteral("ActiveConnections")});
        const QVariant v = qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
        for (const QDBusObjectPath& p : qdbus_cast<QList<QDBusObjectPath>>(v)) {
            // An active connection is an object apart from its profile, so each needs a second
            // Get. The result follows the order of ActiveConnections, and a profile active twice
            // is listed twice.
            const QDBusMessage c = mock.call(p.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                             QStringLiteral("Get"), {NmActive, QStringLiteral("Connection")});
            profiles
                << qvariant_cast<QDBusObjectPath>(qvariant_cast<QDBusVariant>(c.arguments().value(0)).variant()).path();
        }
        return profiles;
    }

    NmMock mock;
    QTemporaryDir dir;
    QString eth;
};

} // namespace nettal::test
