// The monitoring engine with the simulated line, as a user meets it: the real settings file,
// the real line file, the real shim and poll; time moves with the fake clock and each poll is
// one UpdateStats.

#include "calendar/date_calc.h"
#include "monitor/backends/backend_factory.h"
#include "monitor/poll.h"
#include "monitor/ras_layer.h"
#include "monitor_fixture.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/store_state.h"
#include "store/transfer_records.h"

#include <QFile>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

class SimulatedEndToEnd : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        SetMonitorUi(&ui);
    }

    // A record of earlier runs with these totals, newest in the file.
    QByteArray storedTotals(int sent, int rcvd, int duration) const
    {
        const QByteArray name =
            RecordSectionName(QDateTime(QDate(2024, 3, 17), QTime(20, 0)), platform().locale).toLocal8Bit();
        storedSection_ = "[" + name + "]\r\nSent=" + QByteArray::number(sent) + "\r\nRcvd=" + QByteArray::number(rcvd)
            + "\r\nDuration=" + QByteArray::number(duration) + "\r\nIPAddress=\r\n";
        return "LastState=" + name + "\r\nLastDateStamp=1\r\nDateStamp1=" + name + "\r\n";
    }
    // Program start: settings and totals loaded, the back end the file names installed, monitoring on.
    void startProgram(const QByteArray& settingsLines)
    {
        writeIni("[Settings]\r\n" + settingsLines + storedSection_
                 + "[RemoteAccess]\r\nBackend=simulated\r\nSimDialDelayMs=0\r\n");
        ASSERT_TRUE(LoadState());
        QString error;
        std::unique_ptr<RemoteAccessBackend> backend = CreateRemoteAccessBackend(folder(), error);
        ASSERT_TRUE(backend) << error.toStdString();
        SetRemoteAccessBackend(std::move(backend));
        store().MonitorState.MonitoringActive = true;
    }
    void lineConnectedFor(qint64 ms) const
    {
        writeFile(SimulatedLineFileIn(folder()),
                  "[Lines]\r\nSimulated ISP=connected " + QByteArray::number(clock.now().toMSecsSinceEpoch() - ms)
                      + "\r\n");
    }
    bool lineUp() const { return readFile(SimulatedLineFileIn(folder())).contains("Simulated ISP="); }
    void pollAfter(qint64 ms)
    {
        clock.advanceMs(ms);
        UpdateStats();
    }
    static void expectRecorded(std::int64_t sent, std::int64_t rcvd, std::int64_t duration)
    {
        EXPECT_EQ(store().MonitorState.RecordedSent(), Fixed64::fromInt(sent));
        EXPECT_EQ(store().MonitorState.RecordedRcvd(), Fixed64::fromInt(rcvd));
        EXPECT_EQ(store().MonitorState.RecordedDuration(), Fixed64::fromInt(duration));
    }

    RecordingMonitorUi ui;
    mutable QByteArray storedSection_;
};

TEST_F(SimulatedEndToEnd, LineUpAtStartIsAskedAboutOnceAndNoCountsOnlyWhatFollows)
{
    startProgram(storedTotals(1000, 5000, 60000));
    lineConnectedFor(10000); // 400000 received and 40000 sent so far

    boxes.answerNext(MsgAnswer::No);
    pollAfter(0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text().contains(
        QStringLiteral("Do you want to use (record) the this online-session (440000 bytes)?")));
    EXPECT_TRUE(store().MonitorState.ConnectionActive);
    expectRecorded(1000, 5000, 60000);

    pollAfter(2000);
    EXPECT_EQ(boxes.shown.size(), 1u);
    expectRecorded(1000 + 8000, 5000 + 80000, 60000 + 2000);

    // The line ends: the totals keep what was counted.
    writeFile(SimulatedLineFileIn(folder()), "[Lines]\r\n");
    pollAfter(1000);
    EXPECT_FALSE(store().MonitorState.ConnectionActive);
    EXPECT_EQ(store().MonitorState.BytesRcvdCurrent, 0);
    expectRecorded(9000, 85000, 62000);
    pollAfter(1000);
    expectRecorded(9000, 85000, 62000);

    // The record written at shutdown holds the recorded totals; the back-end section stays.
    ASSERT_TRUE(SaveState());
    ASSERT_EQ(GetNumRecords(), 2);
    EXPECT_EQ(GetBytesSent(2), Fixed64::fromInt(9000));
    EXPECT_EQ(GetBytesRcvd(2), Fixed64::fromInt(85000));
    EXPECT_EQ(GetDuration(2), Fixed64::fromInt(62000));
    EXPECT_TRUE(readIni().contains("[RemoteAccess]\r\nBackend=simulated\r\n"));
}

TEST_F(SimulatedEndToEnd, TwoLinesAndWallClockStepsAreEachCountedOnce)
{
    startProgram("DurationLimit=1\r\nDurationLimitHr=0\r\nDurationLimitMin=1\r\nTransferLimitWarning=1\r\n");
    const QByteArray now = QByteArray::number(clock.now().toMSecsSinceEpoch());
    writeIni(readIni().replace("SimDialDelayMs=0", "SimDialDelayMs=0\r\nSimEntries=ISP A;ISP B"));
    QString error;
    SetRemoteAccessBackend(CreateRemoteAccessBackend(folder(), error));
    writeFile(SimulatedLineFileIn(folder()),
              "[Lines]\r\nISP A=connected " + now + "\r\nISP B=connected " + now + "\r\n");

    boxes.answerNext(MsgAnswer::Yes);
    pollAfter(1000); // each line: 4000 sent, 40000 received, 1000 ms; online 1000 ms, both at once
    expectRecorded(8000, 80000, 1000);
    // NTP steps the clock back an hour, then a day forward: the lines carry on as before.
    clock.set(clock.now().addSecs(-3600));
    pollAfter(1000);
    expectRecorded(16000, 160000, 2000);
    clock.set(clock.now().addSecs(86400));
    pollAfter(1000);
    expectRecorded(24000, 240000, 3000);
    EXPECT_EQ(ui.count(QStringLiteral("ShowLimitWarning")), 0); // 3 s online, below the minute
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(SimulatedEndToEnd, LimitWarnsAndHangsUpTheLineThatWasDialledHere)
{
    startProgram("TransferLimit=1\r\nTransferLimitValue=100000\r\nTransferLimitWarning=1\r\nTransferLimitHangUp=1\r\n");
    DialIn(QStringLiteral("Simulated ISP"));
    ASSERT_TRUE(lineUp());
    EXPECT_TRUE(store().MonitorState.DialedHere);

    pollAfter(1000); // 44000 bytes: below the limit
    EXPECT_EQ(ui.count(QStringLiteral("ShowLimitWarning")), 0);
    EXPECT_TRUE(lineUp());

    pollAfter(2000); // 132000 bytes: above it
    EXPECT_EQ(ui.count(QStringLiteral("ShowLimitWarning")), 1);
    EXPECT_FALSE(lineUp());
    EXPECT_FALSE(store().MonitorState.ConnectionActive);

    pollAfter(1000);
    expectRecorded(12000, 120000, 3000);
    EXPECT_EQ(store().MonitorState.BytesRcvdCurrent, 0);
    EXPECT_TRUE(boxes.shown.empty()); // no question after our own dial, no error
}

TEST_F(SimulatedEndToEnd, DuePeriodResetsTheTotalsAfterADatedBackup)
{
    const QByteArray lastReset =
        DateTimeToText(QDateTime(QDate(2024, 2, 10), QTime(0, 0)), platform().locale).toLocal8Bit();
    startProgram(storedTotals(1000, 5000, 60000)
                 + "TransferResetEnable=1\r\nTransferReset=" + QByteArray::number(EndOfMonth)
                 + "\r\nTransferResetBackup=1\r\nTransferResetLast=" + lastReset + "\r\n");
    lineConnectedFor(10000);

    boxes.answerNext(MsgAnswer::Yes); // count the session from its start
    pollAfter(0); // 18 March: the end of February has passed

    const QString backup = folder() + QStringLiteral("/Nettal.2024-3-18.ini");
    ASSERT_TRUE(QFile::exists(backup));
    // The new settings file keeps the back-end configuration, so the line stays simulated, and
    // holds every setting with the reset already in it, but no record.
    EXPECT_TRUE(readIni().startsWith("[RemoteAccess]\r\nBackend=simulated\r\n"));
    EXPECT_TRUE(readIni().contains(
        QByteArray("TransferResetLast=")
            .append(DateTimeToText(QDateTime(QDate(2024, 3, 18), QTime(0, 0)), platform().locale).toLocal8Bit())
            .append("\r\n")));
    EXPECT_TRUE(readIni().contains("TransferResetBackup=1\r\n"));
    EXPECT_TRUE(readIni().contains("IsLocked=1\r\n"));
    EXPECT_FALSE(readIni().contains("DateStamp"));
    // The newest record of the backup holds the totals just before the reset.
    char last[256] = {};
    GetPrivateProfileStringA("Settings", "LastState", "", last, sizeof last, backup);
    char rcvd[64] = {};
    GetPrivateProfileStringA(last, "Rcvd", "", rcvd, sizeof rcvd, backup);
    EXPECT_STREQ(rcvd, "405000");
    expectRecorded(0, 0, 0);
    EXPECT_EQ(store().Settings.TransferResetLast, QDateTime(QDate(2024, 3, 18), QTime(0, 0)));

    // The next poll counts only what the line carried since the reset.
    pollAfter(1000);
    EXPECT_EQ(boxes.shown.size(), 1u);
    expectRecorded(4000, 40000, 1000);
    EXPECT_EQ(store().MonitorState.BytesRcvdCurrent, 440000); // the window still shows the line's own figures

    // The fresh settings file starts its records from 1.
    ASSERT_TRUE(SaveState());
    EXPECT_EQ(GetNumRecords(), 1);
    EXPECT_EQ(GetBytesRcvd(1), Fixed64::fromInt(40000));
    EXPECT_TRUE(readIni().contains("Backend=simulated\r\n"));
}

} // namespace
} // namespace nettal::test
