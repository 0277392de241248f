#include "app/command_line.h"
#include "app/mdl_startup.h"
#include "app/remote_access_setup.h"
#include "app/single_instance.h"
#include "monitor/backends/backend.h"
#include "monitor/monitor_ui.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/settings_record.h"
#include "support/store_fixture.h"
#include "ui/forms.h"
#include "ui/main/frm_main.h"
#include "ui/main/mdl_gui.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUuid>

namespace nettal {
namespace {

// A remote-access service with fixed entries and no connection.
class IdleBackend final : public RemoteAccessBackend {
public:
    explicit IdleBackend(std::vector<std::string> names) : names_(std::move(names)) {}
    std::string name() const override { return "idle"; }
    int entries(std::vector<std::string>& names) override { names = names_; return 0; }
    int connections(std::vector<BackendConnection>& active) override { active.clear(); return 0; }
    int state(std::uint32_t, LinkState& s) override { s = LinkState::Disconnected; return 0; }
    int statistics(std::uint32_t, LinkCounters&) override { return 6; }
    int dialParams(const std::string&, DialCredentials&) override { return 0; }
    int dial(const std::string&, const DialCredentials&, std::uint32_t& id) override { id = 0; return 678; }
    int hangUp(std::uint32_t) override { return 0; }

private:
    std::vector<std::string> names_;
};

class StartUpTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        ResetStartUpState();
        SetDefaultInstanceName(QUuid::createUuid().toString());
        SetCommandLineText(QString());
        InstallSettingsControlsHook();
        useEntries({"Test ISP"});
    }
    void TearDown() override
    {
        DestroyWindows();
        UnregisterApp();
        ResetStartUpState();
        SetBackendFactory({});
        SetRemoteAccessBackend(nullptr);
        SetDefaultInstanceName(QString());
        StoreFixture::TearDown();
    }
    void useEntries(std::vector<std::string> names)
    {
        SetBackendFactory([names](const QString&, QString&) { return std::make_unique<IdleBackend>(names); });
    }
    // The keys of a section in file order.
    QStringList keysOf(const QByteArray& file, const QString& section) const
    {
        QStringList keys;
        bool inside = false;
        for (const QString& line : QString::fromUtf8(file).split(QRegularExpression(QStringLiteral("\r\n|\n")))) {
            if (line.startsWith(QLatin1Char('[')))
                inside = line.mid(1, line.lastIndexOf(QLatin1Char(']')) - 1) == section;
            else if (inside && line.contains(QLatin1Char('=')))
                keys << line.left(line.indexOf(QLatin1Char('=')));
        }
        return keys;
    }
};

const QStringList settingsKeysInOrder{
    QStringLiteral("UnitTransferCurrent"), QStringLiteral("UnitTransferTotal"), QStringLiteral("TransferLimit"),
    QStringLiteral("TransferLimitValue"), QStringLiteral("DurationLimit"), QStringLiteral("DurationLimitHr"),
    QStringLiteral("DurationLimitMin"), QStringLiteral("TransferLimitWarning"), QStringLiteral("TransferLimitHangUp"),
    QStringLiteral("TransferResetEnable"), QStringLiteral("TransferReset"), QStringLiteral("TransferResetBackup"),
    QStringLiteral("TransferResetLast"), QStringLiteral("StartUpMinimise"), QStringLiteral("StartUpRunMonitoring"),
    QStringLiteral("RefreshInterval"), QStringLiteral("LogIPAddress"), QStringLiteral("TransferTicker"),
    QStringLiteral("TransferTickerValue")};

TEST_F(StartUpTest, FirstRunWarnsAndTheSystemCloseWritesTheSettings)
{
    Main();
    ASSERT_NE(forms().main, nullptr);
    EXPECT_TRUE(forms().main->isVisible());
    EXPECT_FALSE(boxes.anyContains(QStringLiteral("Another instance")));
    ASSERT_TRUE(boxes.anyContains(QStringLiteral("Warning: Old settings could not be loaded.\nAssuming first run.")));
    EXPECT_FALSE(QFile::exists(iniPath()));

    OnSystemQuitRequest();
    QCoreApplication::processEvents();
    ASSERT_TRUE(forms().main->isUnloaded());
    const QByteArray ini = readIni();
    QStringList expected = settingsKeysInOrder;
    expected << QStringLiteral("IsLocked");
    EXPECT_EQ(keysOf(ini, QStringLiteral("Settings")), expected);
    EXPECT_TRUE(ini.contains("IsLocked=0\r\n"));
}

TEST_F(StartUpTest, AnotherInstanceAsksAndNoLeavesEverythingUntouched)
{
    ASSERT_TRUE(RegisterApp());   // the "other instance"
    const std::int32_t otherHandle = MutexHandle;
    MutexHandle = 0;
    writeIni("[Settings]\r\nIsLocked=0\r\nRefreshInterval=2000\r\n");
    const QByteArray before = readIni();
    boxes.answerNext(MsgAnswer::No);
    Main();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines,
              (QStringList{QStringLiteral("Warning: Another instance of Plaskit Nettal seems to be running."),
                           QStringLiteral("Are you sure that you want to start another instance?"),
                           QStringLiteral("(This could cause the protocol file to become corrupt!)")}));
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(EndWithoutSaving());
    EXPECT_EQ(forms().main, nullptr);
    EXPECT_EQ(readIni(), before);
    MutexHandle = otherHandle;
}

TEST_F(StartUpTest, AStaleLockAsksAndYesRunsOnAndClearsItAtShutdown)
{
    writeIni("[Settings]\r\nIsLocked=1\r\n");
    boxes.answerNext(MsgAnswer::Yes);
    Main();
    ASSERT_TRUE(boxes.anyContains(QStringLiteral("seems to be running")));
    EXPECT_TRUE(readIni().contains("IsLocked=1"));
    ASSERT_NE(forms().main, nullptr);
    forms().main->Unload(UnloadMode::AppUnload);
    EXPECT_TRUE(forms().main->isUnloaded());
    EXPECT_TRUE(readIni().contains("IsLocked=0\r\n"));
}

TEST_F(StartUpTest, ASystemRequestBeforeTheStateIsLoadedEndsWithoutWriting)
{
    writeIni("[Settings]\r\nIsLocked=1\r\nRefreshInterval=2000\r\n");
    const QByteArray before = readIni();
    boxes.onShow = [](const test::ShownBox&) { OnSystemQuitRequest(); };
    boxes.answerNext(MsgAnswer::Cancel);   // the dismissed box
    Main();
    EXPECT_TRUE(EndWithoutSaving());
    EXPECT_EQ(readIni(), before);
}

TEST_F(StartUpTest, ARecordIsAppendedAtShutdownOnlyWhenTheTotalsChanged)
{
    writeIni("[Settings]\r\nLastState=01.03.2024|10:00:00\r\nDateStamp1=01.03.2024|10:00:00\r\nLastDateStamp=1\r\n"
             "IsLocked=0\r\n[01.03.2024|10:00:00]\r\nSent=100\r\nRcvd=200\r\nDuration=3000\r\nIPAddress=\r\n");
    Main();
    EXPECT_FALSE(boxes.anyContains(QStringLiteral("Old settings")));
    EXPECT_EQ(MonitorState.BytesSentTotal, Fixed64::fromInt(100));
    EXPECT_EQ(MonitorState.BytesRcvdTotal, Fixed64::fromInt(200));
    EXPECT_EQ(MonitorState.DurationTotal, Fixed64::fromInt(3000));
    MonitorState.BytesRcvdCurrent = 50;
    forms().main->Unload(UnloadMode::SystemRequest);
    const QByteArray ini = readIni();
    EXPECT_TRUE(ini.contains("LastDateStamp=2\r\n"));
    EXPECT_TRUE(ini.contains("Rcvd=250\r\n"));
    const QRegularExpressionMatch stamp
        = QRegularExpression(QStringLiteral("DateStamp2=([^\r]+)\r\n")).match(QString::fromUtf8(ini));
    ASSERT_TRUE(stamp.hasMatch());
    const QString second = stamp.captured(1);
    EXPECT_TRUE(ini.contains(QByteArray("LastState=").append(second.toUtf8()).append("\r\n")));
    EXPECT_TRUE(ini.contains(QByteArray("[").append(second.toUtf8()).append("]\r\n")));
    EXPECT_EQ(keysOf(ini, second),
              (QStringList{QStringLiteral("Sent"), QStringLiteral("Rcvd"), QStringLiteral("Duration"),
                           QStringLiteral("IPAddress")}));

    // A second run with unchanged totals appends nothing.
    DestroyWindows();
    UnregisterApp();
    ResetStartUpState();
    ClearProfileCache();
    Main();
    ASSERT_NE(forms().main, nullptr);
    forms().main->Unload(UnloadMode::SystemRequest);
    EXPECT_TRUE(readIni().contains("LastDateStamp=2\r\n"));
    EXPECT_FALSE(readIni().contains("DateStamp3"));
}

} // namespace
} // namespace nettal
