// The statistics window: its texts, the link figures and the connected state it shows, its
// handlers, and the poll filling it through the real wiring of the program.

#include "app/app_monitor_ui.h"
#include "monitor/backends/simulated/simulated_backend.h"
#include "monitor/derived_connected_state.h"
#include "monitor/poll.h"
#include "monitor/ras_layer.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "support/store/store_fixture.h"
#include "support/ui/window_controls.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/statistics/statistics_window.h"
#include "monitor/remote_access_state.h"
#include "store/store_state.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

// The English figure with its separators swapped where the running locale is German.
QString InLocale(QString english)
{
    // Only the decimal separator is checked. With a comma there, 5,000,000.00 becomes
    // 5.000.000,00.
    if (QLocale::system().decimalPoint() != QStringLiteral(","))
        return english;
    // Both swaps happen in one pass over the characters; two replacements in a row would turn the
    // first result back again.
    for (QChar& c : english)
        c = c == QLatin1Char(',') ? QLatin1Char('.') : c == QLatin1Char('.') ? QLatin1Char(',') : c;
    return english;
}

// Builds a list that can be compared with the window's texts in one expectation, so a missing,
// extra or misplaced text fails as well as a wrong one.
QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// Takes the direct children only, in the order the frame holds them, so labels nested deeper are
// left out and the order of the captions is tested too.
QStringList LabelsOf(const QWidget* frame)
{
    QStringList texts;
    for (const QLabel* l : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts << l->text();
    return texts;
}

// Fills in the three figures the average throughput is made of; the braces set every other counter
// to zero, so a test sets just those it is about.
ras::RAS_STATS64 Stats(std::uint64_t rcvd, std::uint64_t sent, std::uint64_t durationMs)
{
    ras::RAS_STATS64 s{};
    s.dwSize = sizeof s;
    s.dwBytesRcved = rcvd;
    s.dwBytesXmited = sent;
    s.dwConnectDuration = durationMs;
    return s;
}

// The window by itself, with no main window and no poll: the tests call SetStatistics and
// SetConnectedState directly and supply what these read through store(), internetState and clock.
class StatisticsWindow : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // A fixed time of day makes the time stamp predictable: 14:05:09 until a test moves the
        // clock.
        clock.set(QDateTime(QDate(2024, 3, 18), QTime(14, 5, 9)));
        window = std::make_unique<frmStatistics>();
    }
    void TearDown() override
    {
        // The window goes before the base fixture takes down the store and clock it reads; left to
        // the member's destructor it would outlive them.
        window.reset();
        StoreFixture::TearDown();
    }
    // The expected time stamp for a time of day. It uses the same regional format function as the
    // program's store, so the tests hold whatever locale the system runs in.
    QString stampAt(const QTime& t) const
    {
        return QStringLiteral("Updated at: ")
            + QLocale::system().toString(t, RegionalLongTimeFormat(QLocale::system()));
    }

    std::unique_ptr<frmStatistics> window;
};

// Checks the window as constructed, before any figures are set and without showing it.
TEST_F(StatisticsWindow, TextsAtCreation)
{
    frmStatistics& w = *window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Plaskit Nettal - Connection Statistics"));
    EXPECT_EQ(ControlOf<QGroupBox>(&w, "frameActiveConnection")->title(),
              QStringLiteral("Active connection statistics:"));
    EXPECT_EQ(ControlOf<QGroupBox>(&w, "frameInternetState")->title(), QStringLiteral("Internet connected state:"));
    EXPECT_EQ(LabelsOf(ControlOf<QGroupBox>(&w, "frameActiveConnection")),
              (Texts({"Fames (rcvd/sent):", "Bitrate (bps):", "CRC errors:", "Timeout errors:", "Alignment errors:",
                      "HW overrun errors:", "Framing errors:", "Buffer overrun errors:", "Compression ration (in):",
                      "Compression ratio (out):", "Connect duration (ms):", "Hostname:", "IP-adress(es):",
                      "Aver. throughput (bps):"})));
    EXPECT_EQ(LabelsOf(ControlOf<QGroupBox>(&w, "frameInternetState")),
              Texts({"Name of current Connection to the Internet:"}));
    // This search goes through all levels below the frame, and the first caption found is the
    // section's own Enable box.
    QStringList captions;
    for (const QCheckBox* c : ControlOf<QGroupBox>(&w, "frameInternetState")->findChildren<QCheckBox*>())
        captions << c->text();
    EXPECT_EQ(captions,
              (Texts({"E&nable", "Computer is connected to the Internet", "An Internet connection is configured",
                      "A modem is used to connect to the Internet", "A LAN is used to connect to the Internet",
                      "A proxy is used to connect to the Internet", "RAS is used to connect to the Internet",
                      "Computer is currently in offline mode", "The modem is currently busy"})));
    // The two Enable boxes share a window, so their access keys differ: E here and N in the other
    // frame.
    EXPECT_EQ(ControlOf<QCheckBox>(&w, "chkActiveConnection")->text(), QStringLiteral("&Enable"));
    EXPECT_FALSE(ControlOf<QCheckBox>(&w, "chkActiveConnection")->isChecked());
    EXPECT_FALSE(ControlOf<QCheckBox>(&w, "chkInternetState")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtHostName")->text(), QStringLiteral("(not obtained)"));
    EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtIPAddress")->text(), QStringLiteral("(not obtained)"));
    EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtConnectionName")->text(), QStringLiteral("(not obtained)"));
    EXPECT_EQ(ControlOf<QLabel>(&w, "lblTimeStamp")->text(), QStringLiteral("Updated at: (Not yet obtained.)"));
    EXPECT_EQ(ControlOf<QPushButton>(&w, "cmdCancel")->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(ControlOf<QPushButton>(&w, "cmdCancel")->toolTip(), QStringLiteral("Close the statistics dialog"));
}

// The average field shows two numbers: bytes of both directions together per millisecond, and
// eight times that for bits. For the first case (1000 + 1000) / 4000 gives 0.50, and times 8 gives
// 4.00.
TEST_F(StatisticsWindow, FiguresOfTheLink)
{
    struct Case {
        const char* what;
        ras::RAS_STATS64 stats;
        QString average; // in English form
    };
    // The cast comes before the shift because 3 << 30 is 3221225472, more than a 32-bit int can
    // hold.
    const std::uint64_t threeGiB = std::uint64_t{3} << 30;
    // A duration of 0 must give zeros instead of a division by it. In the last case the sum of
    // both counters does not fit 64 bits; the expected 2^65 and 2^68 are what it comes to in
    // double precision, where UINT64_MAX rounds to 2^64.
    const std::vector<Case> cases{
        {"the example", Stats(1000, 1000, 4000), QStringLiteral("0.50 / 4.00")},
        {"no duration yet", Stats(5000, 700, 0), QStringLiteral("0.00 / 0.00")},
        {"nothing at all", Stats(0, 0, 0), QStringLiteral("0.00 / 0.00")},
        {"thousands grouped", Stats(5000000000, 0, 1000), QStringLiteral("5,000,000.00 / 40,000,000.00")},
        {"past 2 GiB in both directions", Stats(threeGiB, threeGiB, 1000000), QStringLiteral("6,442.45 / 51,539.61")},
        {"counters at their 64-bit top", Stats(UINT64_MAX, UINT64_MAX, 1),
         QStringLiteral("36,893,488,147,419,103,232.00 / 295,147,905,179,352,825,856.00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->SetStatistics(c.stats);
        EXPECT_EQ(ControlOf<QLineEdit>(window, "txtAverageThroughput")->text(), InLocale(c.average));
        // The duration is shown as a plain number, without the grouping of thousands the average
        // has, so InLocale is not applied.
        EXPECT_EQ(ControlOf<QLineEdit>(window, "txtConnectDuration")->text(),
                  QString::number(c.stats.dwConnectDuration));
    }

    // The error counters and ratios get the values 1 to 8 in turn, so a counter written to its
    // neighbour's field shows up in the list below. The duration of 3 comes from the third
    // argument.
    ras::RAS_STATS64 s = Stats(1, 2, 3);
    s.dwFramesRcved = 12;
    s.dwFramesXmited = 10;
    s.dwBps = 56000;
    s.dwCrcErr = 1;
    s.dwTimeoutErr = 2;
    s.dwAlignmentErr = 3;
    s.dwHardwareOverrunErr = 4;
    s.dwFramingErr = 5;
    s.dwBufferOverrunErr = 6;
    s.dwCompressionRatioIn = 7;
    s.dwCompressionRatioOut = 8;
    window->SetStatistics(s);
    const frmStatistics& w = *window;
    // Received frames stand before sent ones, as the label says.
    EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtFrames")->text(), QStringLiteral("12 / 10"));
    EXPECT_EQ(
        (QStringList{
            ControlOf<QLineEdit>(&w, "txtBitrate")->text(), ControlOf<QLineEdit>(&w, "txtCRCError")->text(),
            ControlOf<QLineEdit>(&w, "txtTimeoutError")->text(), ControlOf<QLineEdit>(&w, "txtAlignmentError")->text(),
            ControlOf<QLineEdit>(&w, "txtHWOverrunError")->text(), ControlOf<QLineEdit>(&w, "txtFramingError")->text(),
            ControlOf<QLineEdit>(&w, "txtBufferOverrunError")->text(),
            ControlOf<QLineEdit>(&w, "txtCompressionRatioIn")->text(),
            ControlOf<QLineEdit>(&w, "txtCompressionRatioOut")->text(),
            ControlOf<QLineEdit>(&w, "txtConnectDuration")->text()}),
        Texts({"56000", "1", "2", "3", "4", "5", "6", "7", "8", "3"}));

    // Values beyond 32 bits: the frame counters must not be cut, as 2^32 would then read 0, and
    // the error counter must be printed unsigned, as 0x80000000 would otherwise come out as
    // -2147483648.
    s.dwFramesRcved = threeGiB;
    s.dwFramesXmited = std::uint64_t{1} << 32;
    s.dwCrcErr = 0x80000000u;
    window->SetStatistics(s);
    EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtFrames")->text(), QStringLiteral("3221225472 / 4294967296"));
    EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtCRCError")->text(), QStringLiteral("2147483648"));
    EXPECT_EQ(ControlOf<QLabel>(&w, "lblTimeStamp")->text(), stampAt(QTime(14, 5, 9)));
}

// The window reads the setting and the two texts from the store during SetStatistics, so each case
// sets them before the call.
TEST_F(StatisticsWindow, HostAndAddressesOnlyWhenLogged)
{
    struct Case {
        const char* what;
        std::uint8_t log;
        const char *host, *address, *shownHost, *shownAddress;
    };
    const char* none = "(not obtained)";
    // One window serves all cases in this order. The failed lookup follows a case that showed a
    // host and two addresses, so it also proves that the placeholder replaces an older text.
    const std::vector<Case> cases{
        {"logging off hides what is known", 0, "laptop", "192.168.0.5", none, none},
        {"logging on shows it", 1, "laptop", "192.168.0.5;10.0.0.7", "laptop", "192.168.0.5;10.0.0.7"},
        {"logging on, lookup failed", 1, "", "", none, none},
        {"logging on, name but no address", 1, "laptop", "", "laptop", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().Settings.LogIPAddress = c.log;
        store().MonitorState.HostName = QString::fromUtf8(c.host);
        store().MonitorState.IPAddress = QString::fromUtf8(c.address);
        // The figures do not matter here; the call is made for the host and address fields it
        // refreshes along with them.
        window->SetStatistics(Stats(0, 0, 0));
        EXPECT_EQ(ControlOf<QLineEdit>(window, "txtHostName")->text(), QString::fromUtf8(c.shownHost));
        EXPECT_EQ(ControlOf<QLineEdit>(window, "txtIPAddress")->text(), QString::fromUtf8(c.shownAddress));
    }
}

// Each flag is set alone and all seven boxes are checked, which also proves that the box ticked in
// the previous round is cleared again.
TEST_F(StatisticsWindow, EachFlagTicksItsOwnBox)
{
    frmStatistics& w = *window;
    const std::vector<std::pair<std::uint32_t, QCheckBox*>> boxesByFlag{
        {INTERNET_CONNECTION_CONFIGURED, ControlOf<QCheckBox>(&w, "chkConnectionConfigured")},
        {INTERNET_CONNECTION_MODEM, ControlOf<QCheckBox>(&w, "chkModemUsed")},
        {INTERNET_CONNECTION_LAN, ControlOf<QCheckBox>(&w, "chkLANUsed")},
        {INTERNET_CONNECTION_PROXY, ControlOf<QCheckBox>(&w, "chkProxyUsed")},
        {INTERNET_RAS_INSTALLED, ControlOf<QCheckBox>(&w, "chkRASUsed")},
        {INTERNET_CONNECTION_OFFLINE, ControlOf<QCheckBox>(&w, "chkOffline")},
        {INTERNET_CONNECTION_MODEM_BUSY, ControlOf<QCheckBox>(&w, "chkModemBusy")},
    };
    for (const auto& [flag, box] : boxesByFlag) {
        SCOPED_TRACE(box->text().toStdString());
        internetState.flags = flag;
        w.SetConnectedState();
        for (const auto& [other, otherBox] : boxesByFlag)
            EXPECT_EQ(otherBox->isChecked(), otherBox == box) << otherBox->text().toStdString();
        // The connected box follows the separate connected value and not the flags, so no flag
        // alone may tick it.
        EXPECT_FALSE(ControlOf<QCheckBox>(&w, "chkConnected")->isChecked());
    }
    // Now two flags at once with the connected value set: each must be picked out of the combined
    // bits.
    internetState.connected = true;
    internetState.flags = INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_CONFIGURED;
    internetState.connectionName = "eth0";
    w.SetConnectedState();
    EXPECT_TRUE(ControlOf<QCheckBox>(&w, "chkConnected")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(&w, "chkLANUsed")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(&w, "chkConnectionConfigured")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtConnectionName")->text(), QStringLiteral("eth0"));
    EXPECT_EQ(ControlOf<QLabel>(&w, "lblTimeStamp")->text(), stampAt(QTime(14, 5, 9)));
}

// The name is optional. No value means the query gave none, and the field keeps what it last
// showed; an empty string is an answer, and it empties the field.
TEST_F(StatisticsWindow, TheConnectionNameOnlyFromASuccessfulQuery)
{
    frmStatistics& w = *window;
    internetState.connectionName.reset();
    w.SetConnectedState();
    EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtConnectionName")->text(), QStringLiteral("(not obtained)"));
    internetState.connectionName = "MyISP";
    w.SetConnectedState();
    EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtConnectionName")->text(), QStringLiteral("MyISP"));
    internetState.connectionName.reset();
    // One second passes so that the stamp can tell this call from the one before: the name stays,
    // yet the time moves on to 14:05:10.
    clock.advanceMs(1000);
    w.SetConnectedState();
    EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtConnectionName")->text(), QStringLiteral("MyISP"));
    EXPECT_EQ(ControlOf<QLabel>(&w, "lblTimeStamp")->text(), stampAt(QTime(14, 5, 10)));
    internetState.connectionName = "";
    w.SetConnectedState();
    EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtConnectionName")->text(), QString());
}

// Each box is switched twice, first by a click and then by the program, so both ways of changing
// it and both directions, on and off, are covered.
TEST_F(StatisticsWindow, EnableBoxesResetTheTimeStampAndKeepTheFields)
{
    frmStatistics& w = *window;
    for (const char* name : {"chkActiveConnection", "chkInternetState"}) {
        QCheckBox* enable = ControlOf<QCheckBox>(&w, name);
        SCOPED_TRACE(enable == ControlOf<QCheckBox>(&w, "chkActiveConnection") ? "active connection"
                                                                               : "Internet state");
        for (const bool byProgram : {false, true}) {
            // Fills the fields and sets a fresh time stamp, so that there is something for the
            // switch to reset; the assertion below makes sure of it.
            w.SetStatistics(Stats(1000, 1000, 4000));
            ASSERT_NE(ControlOf<QLabel>(&w, "lblTimeStamp")->text(), QStringLiteral("Updated at: (Not yet obtained.)"));
            // Setting the state from code emits toggled but not clicked, so the window has to
            // react to the change of state to pass this half.
            if (byProgram)
                enable->setChecked(!enable->isChecked());
            else
                QTest::mouseClick(enable, Qt::LeftButton);
            EXPECT_EQ(ControlOf<QLabel>(&w, "lblTimeStamp")->text(), QStringLiteral("Updated at: (Not yet obtained.)"));
            EXPECT_EQ(ControlOf<QLineEdit>(&w, "txtAverageThroughput")->text(),
                      InLocale(QStringLiteral("0.50 / 4.00")));
        }
    }
}

TEST_F(StatisticsWindow, DisplayBoxesIgnoreTheUser)
{
    // The window must be on the screen first: its windowHandle, which receives the clicks below,
    // does not exist before.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Through the window, as a click of the user arrives.
    const QPoint at = ControlOf<QCheckBox>(window, "chkOffline")
                          ->mapTo(window.get(), QPoint(8, ControlOf<QCheckBox>(window, "chkOffline")->height() / 2));
    // Sent to the native window, the click goes to whichever widget Qt finds at that point. Sent
    // to the check box directly it would skip that search and prove less. The point lies 8 pixels
    // in at half height, over the box itself.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(ControlOf<QCheckBox>(window, "chkOffline")->isChecked());
    EXPECT_EQ(ControlOf<QCheckBox>(window, "chkOffline")->focusPolicy(), Qt::NoFocus);
    // The Enable box beside them does take the click.
    const QPoint enable =
        ControlOf<QCheckBox>(window, "chkInternetState")
            ->mapTo(window.get(), QPoint(8, ControlOf<QCheckBox>(window, "chkInternetState")->height() / 2));
    // The same kind of click at the same offset works here, so the result above does not come from
    // a click that missed.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, enable);
    EXPECT_TRUE(ControlOf<QCheckBox>(window, "chkInternetState")->isChecked());
}

// Both ways hide the window and leave the object alive, which is why it can be shown again between
// them.
TEST_F(StatisticsWindow, CancelAndEscapeHideTheWindow)
{
    window->show();
    QTest::mouseClick(ControlOf<QPushButton>(window, "cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    window->show();
    window->activateWindow();
    // The key is sent once the window is active, as it would be when a user presses Escape in it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// The program's wiring: the main window, the poll, the simulated line and the system's
// connected state, with the statistics window hidden.
class StatisticsPolled : public StoreFixture {
protected:
    // The statistics window exists from the start here and is entered in forms() before the first
    // poll, so the poll fills the window directly.
    void SetUp() override
    {
        StoreFixture::SetUp();
        SimulatedConfig config;
        config.dialDelayMs = 0;
        // With polls two seconds apart, these rates give 80000 bytes received and 8000 sent per
        // poll, from which the figures in the tests follow.
        config.rcvdPerSecond = 40000;
        config.sentPerSecond = 4000;
        auto sim = std::make_unique<SimulatedBackend>(config, folder() + QStringLiteral("/NettalSim.ini"));
        std::uint32_t id = 0;
        ASSERT_EQ(sim->dial("Simulated ISP", {}, id), 0);
        SetRemoteAccessBackend(std::move(sim));
        // The connected state comes from the program's own source instead of the values a test
        // sets in internetState, so it follows the simulated line.
        platform().internetState = &SystemInternetState();
        remoteAccess().RasConnections.clear();
        ResetPollState();
        main = std::make_unique<frmMain>();
        statistics = std::make_unique<frmStatistics>();
        forms().main = main.get();
        forms().statistics = statistics.get();
        SetMonitorUi(&adapter);
        store().MonitorState.MonitoringActive = true;
        store().MonitorState.DialedHere = true;
        NoteDialledHere(id); // our own line: no first-poll question
    }
    // The adapter and forms() are cleared before the windows are destroyed, so that neither is
    // left pointing to a window that is gone.
    void TearDown() override
    {
        SetMonitorUi(nullptr);
        forms() = Forms{};
        statistics.reset();
        main.reset();
        remoteAccess().RasConnections.clear();
        ResetPollState();
        SetRemoteAccessBackend(nullptr);
        StoreFixture::TearDown();
    }
    // One timer tick without waiting: the clock goes forward two seconds, then the poll's handler
    // is called as the timer would call it.
    void poll()
    {
        clock.advanceMs(2000);
        timUpdateStats_Timer();
    }

    // The monitor holds a pointer to this adapter from SetUp on, so TearDown has to unhook it
    // before the fixture is destroyed.
    AppMonitorUi adapter;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmStatistics> statistics;
};

// The poll itself does its work, as the active connection shows, but it leaves the fields of a
// disabled section alone.
TEST_F(StatisticsPolled, BothSectionsOffNothingChanges)
{
    poll();
    poll();
    EXPECT_TRUE(store().MonitorState.ConnectionActive);
    EXPECT_EQ(ControlOf<QLineEdit>(statistics, "txtFrames")->text(), QString());
    EXPECT_EQ(ControlOf<QLineEdit>(statistics, "txtConnectionName")->text(), QStringLiteral("(not obtained)"));
    EXPECT_FALSE(ControlOf<QCheckBox>(statistics, "chkConnected")->isChecked());
    EXPECT_EQ(ControlOf<QLabel>(statistics, "lblTimeStamp")->text(), QStringLiteral("Updated at: (Not yet obtained.)"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StatisticsPolled, ThePollFillsBothSectionsWhileHidden)
{
    store().Settings.LogIPAddress = 1;
    // The sections are switched on through the boxes, which works on a hidden window and sets what
    // the poll goes by.
    ControlOf<QCheckBox>(statistics, "chkActiveConnection")->setChecked(true);
    ControlOf<QCheckBox>(statistics, "chkInternetState")->setChecked(true);
    ASSERT_FALSE(statistics->isVisible());

    poll();
    // The first online poll fills the section before it looks the address up.
    EXPECT_EQ(ControlOf<QLineEdit>(statistics, "txtHostName")->text(), QStringLiteral("(not obtained)"));
    EXPECT_EQ(ControlOf<QLineEdit>(statistics, "txtIPAddress")->text(), QStringLiteral("(not obtained)"));
    // The lookup did happen in this poll; the store already has the address that the window will
    // show after the next one.
    EXPECT_EQ(store().MonitorState.IPAddress, QStringLiteral("192.0.2.7"));
    const QString duration = ControlOf<QLineEdit>(statistics, "txtConnectDuration")->text();
    const QString frames = ControlOf<QLineEdit>(statistics, "txtFrames")->text();
    EXPECT_EQ(duration, QStringLiteral("2000"));
    // 80000 / 1500 is 53.3 and 8000 / 1500 is 5.3; a started frame counts as a whole one, hence 54
    // and 6.
    EXPECT_EQ(frames, QStringLiteral("54 / 6")); // 80000 and 8000 bytes in frames of 1500
    EXPECT_EQ(ControlOf<QLineEdit>(statistics, "txtBitrate")->text(), QStringLiteral("56000"));
    // 88000 bytes in 2000 ms are 44 per millisecond, and 8 times that is 352.
    EXPECT_EQ(ControlOf<QLineEdit>(statistics, "txtAverageThroughput")->text(),
              InLocale(QStringLiteral("44.00 / 352.00")));
    EXPECT_TRUE(ControlOf<QCheckBox>(statistics, "chkConnected")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(statistics, "chkModemUsed")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(statistics, "chkRASUsed")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(statistics, "chkConnectionConfigured")->isChecked());
    EXPECT_FALSE(ControlOf<QCheckBox>(statistics, "chkModemBusy")->isChecked());
    EXPECT_FALSE(ControlOf<QCheckBox>(statistics, "chkOffline")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(statistics, "txtConnectionName")->text(), QStringLiteral("Simulated ISP"));
    const QString firstStamp = ControlOf<QLabel>(statistics, "lblTimeStamp")->text();
    EXPECT_TRUE(firstStamp.startsWith(QStringLiteral("Updated at: "))) << firstStamp.toStdString();

    // The second poll finds the host name and address in the store, so the fields now take them
    // over.
    poll();
    EXPECT_EQ(ControlOf<QLineEdit>(statistics, "txtHostName")->text(), QStringLiteral("testhost"));
    EXPECT_EQ(ControlOf<QLineEdit>(statistics, "txtIPAddress")->text(), QStringLiteral("192.0.2.7"));
    EXPECT_EQ(ControlOf<QLineEdit>(statistics, "txtConnectDuration")->text(), QStringLiteral("4000"));
    EXPECT_NE(ControlOf<QLineEdit>(statistics, "txtFrames")->text(), frames);
    // The clock has moved two seconds between the polls, so an unchanged stamp would mean the
    // section was not refreshed.
    EXPECT_NE(ControlOf<QLabel>(statistics, "lblTimeStamp")->text(), firstStamp);
    EXPECT_EQ(resolver.lookups.size(), 1u) << "the address is looked up once per run";
    EXPECT_FALSE(statistics->isVisible());
    EXPECT_TRUE(boxes.shown.empty());
}

// A window already entered in forms() is the one the button shows; none has to be made first.
TEST_F(StatisticsPolled, TheMainWindowsStatisticsButtonShowsIt)
{
    main->show();
    QTest::mouseClick(ControlOf<QPushButton>(main, "cmdStatistics"), Qt::LeftButton);
    EXPECT_TRUE(statistics->isVisible());
}

// For the keyboard and a screen reader: Tab reaches only what the user can change (the two Enable
// boxes, each named for what it enables, and Cancel); the read-only figures stay out of the
// chain but are named by their labels, with their text as the value a reader reads.
TEST_F(StatisticsWindow, TabReachesWhatTheUserChangesAndTheFiguresAreNamed)
{
    window->show();
    // Keyboard focus is given to widgets of the active window, so without this focusWidget() could
    // be null below.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The name a screen reader would get. A widget without an accessible interface gives an empty
    // text, so the comparison fails and nothing is dereferenced.
    const auto name = [](QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name).toStdString() : std::string();
    };
    // The first box is listed again at the end: after Cancel, Tab must come straight back to it,
    // which proves that no other control is in the chain.
    const std::pair<const char*, const char*> chain[] = {
        {"chkActiveConnection", "Enable the active connection statistics"},
        {"chkInternetState", "Enable the Internet connected state"},
        {"cmdCancel", "Cancel"},
        {"chkActiveConnection", "Enable the active connection statistics"},
    };
    ControlOf<QWidget>(window, chain[0].first)->setFocus(Qt::TabFocusReason);
    for (const auto& [control, expected] : chain) {
        // Asked for anew in each round, because the Tab at the end of the previous one moved the
        // focus.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName().toStdString(), control);
        EXPECT_EQ(name(focused), expected);
        QTest::keyClick(focused, Qt::Key_Tab);
    }

    // The accessible names are the label texts without their closing colon.
    const std::pair<const char*, const char*> figures[] = {
        {"txtFrames", "Fames (rcvd/sent)"},
        {"txtBitrate", "Bitrate (bps)"},
        {"txtHostName", "Hostname"},
        {"txtAverageThroughput", "Aver. throughput (bps)"},
        {"txtConnectionName", "Name of current Connection to the Internet"},
    };
    for (const auto& [field, label] : figures) {
        QLineEdit* edit = ControlOf<QLineEdit>(window, field);
        EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus) << field;
        EXPECT_EQ(name(edit), label);
    }
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(ControlOf<QLineEdit>(window, "txtHostName"));
    ASSERT_NE(host, nullptr);
    // The value is the field's text, here still the placeholder, since no figures have been set.
    EXPECT_EQ(host->text(QAccessible::Value), QStringLiteral("(not obtained)"));
    // The list above names five fields; this covers every line edit of the window, so one that
    // joins the Tab chain is noticed.
    for (QLineEdit* field : window->findChildren<QLineEdit*>())
        EXPECT_EQ(field->focusPolicy(), Qt::NoFocus) << field->objectName().toStdString();
}

} // namespace
} // namespace nettal::test
