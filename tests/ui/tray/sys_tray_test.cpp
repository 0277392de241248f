/*
 * Drives the tray form against a recording notification area and a scripted dialling back end. A
 * test creates the form with createTray, calls it or feeds it mouse messages, and then reads what
 * arrived: the messages and records in area.calls, the menus popped up, the message boxes raised
 * and the entry names dialled. The main window exists before the tray form and both are registered
 * in forms(), as the left click acts on the main window. The last tests look at the icon pictures
 * themselves.
 */
#include "store/monitor_state.h"
#include "support/ui/recording_notification_area.h"
#include "support/monitor/scripted_backend.h"
#include "support/store/store_fixture.h"
#include "support/ui/window_controls.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/main_gui.h"
#include "ui/program_icon.h"
#include "ui/tray/sys_tray.h"
#include "store/store_state.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace nettal {
namespace {

using namespace shell;

// SetUp makes only the main window. Each test makes the tray form itself through createTray,
// because the balloon support has to be chosen before the form exists.
class SysTrayTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        SetNotificationArea(&area);
        backend = &test::InstallScriptedBackend();
        // Dials succeed by default, so a test that dials can expect to see no error box.
        backend->dialHandle = 7;
        backend->dialConnects = true;
        main = std::make_unique<frmMain>();
        forms().main = main.get();
    }
    void TearDown() override
    {
        // Clears the shared pointers before the windows they refer to are destroyed.
        forms() = Forms{};
        tray.reset();
        main.reset();
        StoreFixture::TearDown();
    }
    // The form decides on balloons when it is created.
    frmSysTray& createTray(bool balloons)
    {
        area.balloons = balloons;
        tray = std::make_unique<frmSysTray>();
        forms().sysTray = tray.get();
        return *tray;
    }

    // Declared before the windows, so it is destroyed after them.
    test::RecordingNotificationArea area;
    test::ScriptedBackend* backend = nullptr;
    // The popup menu's entries by their index, and the menu that shows them.
    QAction* popUpEntry(int index) const { return test::ControlOf<QAction>(tray, "mnuPopUpEntry", index); }
    QMenu* popUpMenu() const { return test::MenuOf(popUpEntry(0)); }

    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmSysTray> tray;
};

TEST_F(SysTrayTest, AddingWithBalloonSupportUsesTheFullRecordAndSetsTheVersion)
{
    // Adding takes two messages, in this order: NIM_ADD with the record, then NIM_SETVERSION. The
    // form goes by balloon support here; the next test shows the single message sent without it.
    EXPECT_TRUE(createTray(true).AddToSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring));
    ASSERT_EQ(area.calls.size(), 2u);
    const NOTIFYICONDATAA& added = area.calls[0].data;
    EXPECT_EQ(area.calls[0].message, NIM_ADD);
    // The size tells the system which layout the record has: 488 bytes with the balloon fields, 88
    // for the older layout without them.
    EXPECT_EQ(added.cbSize, 488u);
    EXPECT_EQ(added.uID, 1u);
    // 7 is 1 + 2 + 4: the callback message, the icon and the tip are all valid in this record.
    EXPECT_EQ(added.uFlags, 7u);
    EXPECT_EQ(added.uCallbackMessage, 512u);
    // This field has two uses: the version here, the display time (10000) when a balloon is shown.
    EXPECT_EQ(added.uTimeoutOrVersion, 3u);
    EXPECT_EQ(added.szTip, QStringLiteral("Plaskit Nettal: Not monitoring."));
    // QIcon has no equality operator. Copies of one icon share their cache key, so equal keys mean
    // the same icon.
    EXPECT_EQ(added.hIcon.cacheKey(), tray->imgSysTray.cacheKey());
    EXPECT_EQ(area.calls[1].message, NIM_SETVERSION);
}

TEST_F(SysTrayTest, WithoutBalloonSupportTheOlderRecordIsUsedAndNoBalloonShows)
{
    EXPECT_TRUE(createTray(false).AddToSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring));
    ASSERT_EQ(area.calls.size(), 1u);
    EXPECT_EQ(area.calls[0].data.cbSize, 88u);
    // Without balloon support the request is dropped: the count below stays at the one NIM_ADD.
    tray->ShowBalloonTip(QStringLiteral("100 MB"), QStringLiteral("Ticker"), BalloonIcon::Info, 10000);
    EXPECT_EQ(area.calls.size(), 1u);
}

TEST_F(SysTrayTest, AFailedAddReportsFalseAndSetsNoVersion)
{
    // Makes the notification area refuse the icon. The single recorded call is the failed NIM_ADD:
    // no version follows it, and the user gets no message box.
    area.result = 0;
    EXPECT_FALSE(createTray(true).AddToSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring));
    EXPECT_EQ(area.calls.size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SysTrayTest, ToggleChangesTheIconOnlyWhenTheCodesChange)
{
    createTray(true).AddToSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring);
    // Forgets the messages of the add, so that the count below covers the toggles alone.
    area.calls.clear();
    EXPECT_TRUE(tray->ToggleSysTray(TrayIcon::Online, TrayMessage::ActiveConnection));
    // Repeating the codes already shown still returns true but sends nothing, hence one call for
    // two toggles.
    EXPECT_TRUE(tray->ToggleSysTray(TrayIcon::Online, TrayMessage::ActiveConnection));
    ASSERT_EQ(area.calls.size(), 1u);

    const struct {
        std::int32_t code;
        // A pointer to a member, so the table can name the icon without holding a copy. It is
        // applied to the tray form in the last check of the loop.
        QIcon frmSysTray::*icon;
        const char* tip;
    } cases[] = {
        {1, &frmSysTray::imgSysTrayOnline, "Plaskit Nettal: Active connection."},
        {2, &frmSysTray::imgSysTrayOffline, "Plaskit Nettal: No active connection."},
        {0, &frmSysTray::imgSysTray, "Plaskit Nettal: Not monitoring."},
        {9, &frmSysTray::imgSysTray, "Plaskit Nettal: Not monitoring."},
    };
    for (const auto& c : cases) {
        // Moves to different codes first, so that the toggle under test is a real change. The
        // first case needs it: code 1 is already showing, so toggling straight to 1 would send
        // nothing and back() would be the older call. Code 1 goes by way of 2, the others by way
        // of 1.
        const std::int32_t other = c.code == 1 ? 2 : 1;
        tray->ToggleSysTray(static_cast<TrayIcon>(other), static_cast<TrayMessage>(other));
        // An unknown code (9) shows the standard icon and tip.
        tray->ToggleSysTray(static_cast<TrayIcon>(c.code), static_cast<TrayMessage>(c.code));
        const auto& call = area.calls.back();
        EXPECT_EQ(call.message, NIM_MODIFY) << c.code;
        EXPECT_EQ(call.data.uFlags, 7u);
        EXPECT_EQ(call.data.szTip, QString::fromLatin1(c.tip)) << c.code;
        EXPECT_EQ(call.data.hIcon.cacheKey(), ((*tray).*(c.icon)).cacheKey()) << c.code;
    }
}

TEST_F(SysTrayTest, BalloonCarriesCutTextsAndTheNextToggleRestoresTheFlags)
{
    createTray(true).AddToSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring);
    // Both texts are longer than their fields: 300 characters are cut to 256 and the title's 80 to
    // 64.
    tray->ShowBalloonTip(QString(300, QLatin1Char('m')), QString(80, QLatin1Char('t')), BalloonIcon::Info, 10000);
    // This refers into area.calls, so it is read before the toggle below records another call.
    const NOTIFYICONDATAA& balloon = area.calls.back().data;
    EXPECT_EQ(area.calls.back().message, NIM_MODIFY);
    // 16 marks only the balloon fields as valid. The tip text is still in the record, as checked
    // below, but is not flagged for change.
    EXPECT_EQ(balloon.uFlags, 16u);
    EXPECT_EQ(balloon.szInfo.size(), 256);
    EXPECT_EQ(balloon.szInfoTitle.size(), 64);
    EXPECT_EQ(balloon.uTimeoutOrVersion, 10000u);
    EXPECT_EQ(balloon.dwInfoFlags, 1u);
    EXPECT_EQ(balloon.szTip, QStringLiteral("Plaskit Nettal: Not monitoring."));

    // The codes must differ from the standard ones set above, or no message would be sent. The
    // flags are back to 7, so this update does not show the balloon again.
    tray->ToggleSysTray(TrayIcon::Offline, TrayMessage::NoActiveConnection);
    EXPECT_EQ(area.calls.back().data.uFlags, 7u);
}

// Notification texts break lines with LF where the boxes' texts hold CR.
TEST_F(SysTrayTest, BalloonTextBreaksItsLinesWithLineFeeds)
{
    createTray(true).AddToSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring);
    // A CR LF pair becomes one line feed, not two, while two CRs in a row stay two breaks and a
    // line feed already there is kept. Replacing each CR on its own would turn "one\r\ntwo" into a
    // text with a blank line.
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Another 5 bytes transferred (100MB were setup).\r5 bytes transferred in total.",
         "Another 5 bytes transferred (100MB were setup).\n5 bytes transferred in total."},
        {"one\r\ntwo", "one\ntwo"},
        {"one\r\rtwo\n", "one\n\ntwo\n"},
    };
    for (const auto& c : cases) {
        tray->ShowBalloonTip(QString::fromLatin1(c.message), QStringLiteral("Nettal - transfer ticker"),
                             BalloonIcon::Info, 10000);
        EXPECT_EQ(area.calls.back().data.szInfo, QString::fromLatin1(c.shown)) << c.message;
    }
}

TEST_F(SysTrayTest, RemoveDeletesTheIcon)
{
    createTray(true).AddToSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring);
    EXPECT_TRUE(tray->RemoveFromSysTray());
    EXPECT_EQ(area.calls.back().message, NIM_DELETE);
    EXPECT_EQ(area.countOf(NIM_DELETE), 1);
    tray.reset(); // nothing more to delete
    EXPECT_EQ(area.countOf(NIM_DELETE), 1);
}

TEST_F(SysTrayTest, TheMenuHasItsEntriesInOrderWithConnectAndDisconnectDisabled)
{
    createTray(true);
    // The two "-" only keep the positions in step: entries 2 and 5 are checked as separators and
    // their captions are not compared.
    const char* const captions[] = {"&Show/Hide", "Start &Monitoring", "-", "&Connect", "&Disconnect", "-", "&Quit"};
    ASSERT_EQ(popUpMenu()->actions().size(), 7);
    for (int i = 0; i < 7; ++i) {
        QAction* entry = popUpEntry(i);
        // An entry's index equals its position in the menu, separators included. Tests that use
        // popUpEntry(1) or mnuPopUpEntry_Click(3) count the same way.
        ASSERT_EQ(entry, popUpMenu()->actions().at(i));
        EXPECT_EQ(entry->isSeparator(), i == 2 || i == 5) << i;
        if (!entry->isSeparator()) {
            EXPECT_EQ(entry->text(), QString::fromLatin1(captions[i])) << i;
        }
        EXPECT_EQ(entry->isEnabled(), i != 3 && i != 4) << i;
    }
    // Index 7 would be an eighth entry, so the menu ends with Quit.
    EXPECT_FALSE(test::HasControl<QAction>(tray, "mnuPopUpEntry7"));
}

TEST_F(SysTrayTest, LeftReleaseTogglesTheWindowRightReleaseShowsTheMenu)
{
    createTray(true).AddToSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring);
    // The window starts hidden, so the first release shows it and the second hides it again.
    area.mouse(WM_LBUTTONUP);
    EXPECT_TRUE(main->isVisible());
    area.mouse(WM_LBUTTONUP);
    EXPECT_FALSE(main->isVisible());

    // Only releases act. If a press or a double click toggled as well, one click could show the
    // window and hide it at once.
    for (UINT pressOrMove : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONDBLCLK})
        area.mouse(pressOrMove);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(area.popups.empty());

    area.mouse(WM_RBUTTONUP);
    ASSERT_EQ(area.popups.size(), 1u);
    EXPECT_EQ(area.popups[0], popUpMenu());
}

// The icon carries its menu, so a tray host that never reports the right button still shows it.
TEST_F(SysTrayTest, TheAddedIconCarriesThePopupMenu)
{
    // The menu is handed over only by an add that succeeds: not on creating the form, nor by the
    // refused add. The third step also shows that a form can be added after an earlier failure.
    createTray(true);
    EXPECT_EQ(area.contextMenu, nullptr);
    area.result = 0;
    tray->AddToSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring);
    EXPECT_EQ(area.contextMenu, nullptr);
    area.result = 1;
    tray->AddToSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring);
    EXPECT_EQ(area.contextMenu, popUpMenu());
}

TEST_F(SysTrayTest, MonitoringEntrySwitchesMonitoringAndItsCaption)
{
    createTray(true);
    // No UpdateGUI call follows, so the entry's own action has to switch the state and renew the
    // caption.
    popUpEntry(1)->trigger();
    EXPECT_TRUE(store().MonitorState.MonitoringActive);
    EXPECT_EQ(popUpEntry(1)->text(), QStringLiteral("Stop &Monitoring"));
    popUpEntry(1)->trigger();
    EXPECT_FALSE(store().MonitorState.MonitoringActive);
    EXPECT_EQ(popUpEntry(1)->text(), QStringLiteral("Start &Monitoring"));
}

TEST_F(SysTrayTest, ConnectDialsOnlyTheOneEntryAndExplainsOtherwise)
{
    createTray(true);
    // No entry gives an error, exactly one is dialled at once, and several send the user to the
    // main dialog. An empty message stands for "no box expected".
    const struct {
        QStringList entries;
        QStringList message;
        std::vector<std::string> dialled;
    } cases[] = {
        {{}, {QStringLiteral("Error: No connections are setup to connect to.")}, {}},
        {{QStringLiteral("MyISP")}, {}, {"MyISP"}},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         {QStringLiteral("Multiple connections possible."), QStringLiteral("Please use main dialog to select which"),
          QStringLiteral("connection shall be established.")},
         {}},
    };
    for (const auto& c : cases) {
        // Names a failing case by its number of entries: 0, 1 or 3.
        SCOPED_TRACE(c.entries.size());
        // The menu takes the entries the back end has now (the list follows it).
        backend->entryNames.clear();
        for (const QString& entry : c.entries)
            backend->entryNames.push_back(entry.toStdString());
        // Boxes and dialled names pile up across calls, so both are emptied to let each case see
        // only its own.
        boxes.clear();
        backend->dialled.clear();
        // Goes straight to the handler, so the entry's enabled state, which is off in a fresh
        // menu, plays no part.
        tray->mnuPopUpEntry_Click(3);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].lines, c.message);
            EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
        }
        EXPECT_EQ(backend->dialled, c.dialled);
    }
}

TEST_F(SysTrayTest, TheThreeIconsAreDistinctSixteenPixelPictures)
{
    createTray(true);
    const QIcon icons[] = {tray->imgSysTray, tray->imgSysTrayOnline, tray->imgSysTrayOffline};
    // Compared as images, pixel by pixel, so two icons with the same drawing would fail even if
    // they were separate objects.
    QList<QImage> images;
    for (const QIcon& icon : icons) {
        ASSERT_FALSE(icon.isNull());
        const QImage image = icon.pixmap(16, 16).toImage();
        ASSERT_EQ(image.size(), QSize(16, 16));
        images << image;
    }
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    EXPECT_NE(images[0], images[2]);
    // Scalable for high-density panels.
    EXPECT_EQ(icons[0].pixmap(48, 48).size(), QSize(48, 48));
}

// Looks for a plugin from Qt's iconengines directory among the libraries mapped into this process,
// as Linux lists them. Where that list cannot be opened the answer is false.
bool IconEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/iconengines/");
}

// The pictures come at each size a tray or window manager asks for, drawn beforehand, so no
// icon engine is loaded for them.
TEST_F(SysTrayTest, TheIconsComeAtTheTraySizesWithoutAnIconEngine)
{
    // A library loaded by an earlier test would still be mapped here, and the final check could
    // not tell who loaded it.
    if (IconEngineLoaded())
        GTEST_SKIP() << "an earlier test in this process loaded an icon engine";
    createTray(true);
    const QIcon icons[] = {tray->imgSysTray, tray->imgSysTrayOnline, tray->imgSysTrayOffline, ProgramIcon()};
    for (const QIcon& icon : icons) {
        const QList<QSize> sizes = icon.availableSizes();
        for (const int side : {16, 22, 24, 32, 48, 64}) {
            EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
            // QIcon does not enlarge a stored picture, so a full-size result needs a picture of at
            // least that size.
            const QImage image = icon.pixmap(side, side).toImage();
            EXPECT_EQ(image.size(), QSize(side, side));
            // Drawn: opaque in the middle.
            EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side;
        }
    }
    // The program icon and the standard tray icon are the same picture, compared here at one size.
    EXPECT_EQ(ProgramIcon().pixmap(32, 32).toImage(), tray->imgSysTray.pixmap(32, 32).toImage());
    // Checked last, after all four icons have been built and drawn at every size, so that a load
    // at any of those steps is caught.
    EXPECT_FALSE(IconEngineLoaded());
}

} // namespace
} // namespace nettal
