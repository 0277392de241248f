// The choice of the back end: by name, and `auto` in each situation of the machine.

#include "monitor/backends/backend_factory.h"
#include "support/store/store_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

class BackendFactoryTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        QDir().mkpath(folder() + QStringLiteral("/sys/net/ntfake0"));
        writeFile(folder() + QStringLiteral("/sys/net/ntfake0/ifindex"), "2\n");
        QDir().mkpath(folder() + QStringLiteral("/peers"));
        paths.sysClassNet = QString(folder() + QStringLiteral("/sys/net")).toStdString();
        paths.procNet = QString(folder() + QStringLiteral("/proc")).toStdString();
        paths.pppPeers = QString(folder() + QStringLiteral("/peers")).toStdString();
        paths.pppPidFolders = {folder().toStdString()};
        paths.systemBusAddress =
            QString(QStringLiteral("unix:path=") + folder() + QStringLiteral("/no/bus")).toStdString();
    }

    std::string chosen(QString& error) const
    {
        const std::unique_ptr<RemoteAccessBackend> backend = CreateRemoteAccessBackend(folder(), error, paths);
        return backend ? backend->name() : std::string();
    }

    BackendSystemPaths paths;
};

TEST_F(BackendFactoryTest, AutoTakesTheFirstThatCanStart)
{
    QString error;
    // No usable peer (only names that are no peers): the Linux interfaces.
    writeFile(folder() + QStringLiteral("/peers/-x"), "");
    writeFile(folder() + QStringLiteral("/peers/a b"), "");
    EXPECT_EQ(chosen(error), "netdev");
    EXPECT_TRUE(error.isEmpty());

    // A peer: pppd, for a missing key and for `auto` alike.
    writeFile(folder() + QStringLiteral("/peers/isp"), "/dev/ttyS0\n");
    EXPECT_EQ(chosen(error), "pppd");
    writeIni("[RemoteAccess]\r\nBackend = AUTO\r\n");
    EXPECT_EQ(chosen(error), "pppd");
    // The choice is written nowhere.
    EXPECT_EQ(readIni(), "[RemoteAccess]\r\nBackend = AUTO\r\n");

    // Named, a back end is taken even when auto would take another.
    writeIni("[RemoteAccess]\r\nBackend=netdev\r\n");
    EXPECT_EQ(chosen(error), "netdev");
}

TEST_F(BackendFactoryTest, ANamedBackEndThatCannotStartSaysWhy)
{
    QString error;
    writeIni("[RemoteAccess]\r\nBackend=pppd\r\n");
    EXPECT_EQ(chosen(error), "");
    EXPECT_TRUE(error.contains(QLatin1String("\"pppd\" cannot start"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("no usable peer"))) << error.toStdString();

    // Nothing at all can start: auto names the plainest back end and its reason.
    writeIni("");
    paths.sysClassNet = QString(folder() + QStringLiteral("/none")).toStdString();
    EXPECT_EQ(chosen(error), "");
    EXPECT_TRUE(error.contains(QLatin1String("\"netdev\" cannot start"))) << error.toStdString();

    writeIni("[RemoteAccess]\r\nBackend=modem\r\n");
    EXPECT_EQ(chosen(error), "");
    EXPECT_TRUE(error.contains(QLatin1String("known are auto, networkmanager, pppd, netdev, simulated")))
        << error.toStdString();
}

} // namespace
} // namespace nettal::test
