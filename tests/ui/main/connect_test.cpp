#include "main_window_fixture.h"

#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/main_gui.h"
#include "support/ui/window_controls.h"

#include "monitor/monitor_ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;
using test::MainWindowFixture;

class ConnectTest : public MainWindowFixture {};

TEST_F(ConnectTest, ConnectNeedsEntriesAndAChosenOne)
{
    ControlOf<QPushButton>(main, "cmdConnect")->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines, QStringList{QStringLiteral("Error: No connections are setup to connect to.")});
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);

    backend->entryNames = {"First", "Second"};
    ASSERT_TRUE(PreInitGUI());
    boxes.clear();
    ControlOf<QPushButton>(main, "cmdConnect")->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines, QStringList{QStringLiteral("Error: No connection chosen to connect to.")});
    EXPECT_TRUE(backend->dialled.empty());

    boxes.clear();
    connectionList()->setCurrentIndex(1);
    ControlOf<QPushButton>(main, "cmdConnect")->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(backend->dialled, std::vector<std::string>{"Second"});
}

// The entry list follows the back end at every poll and at Connect: entries added, removed and
// renamed, the chosen one kept while it exists, so what is listed is what can be dialled.
TEST_F(ConnectTest, TheListFollowsTheBackEndAndKeepsTheChosenEntry)
{
    backend->entryNames = {"A", "B", "C"};
    ASSERT_TRUE(PreInitGUI());
    connectionList()->setCurrentIndex(1);

    struct Step {
        std::vector<std::string> entries;
        std::vector<std::string> listed;
        std::string chosen; // empty: none
    } steps[] = {
        {{"A", "B", "C", "D"}, {"A", "B", "C", "D"}, "B"},
        {{"B", "D"}, {"B", "D"}, "B"},
        {{"B", "D"}, {"B", "D"}, "B"},
        {{"B renamed", "D"}, {"B renamed", "D"}, ""},
        {{}, {}, ""},
    };
    for (const Step& step : steps) {
        backend->entryNames = step.entries;
        RefreshConnectionList();
        std::vector<std::string> listed;
        for (int i = 0; i < connectionList()->count(); ++i)
            listed.push_back(connectionList()->itemText(i).toStdString());
        EXPECT_EQ(listed, step.listed);
        EXPECT_EQ(connectionList()->currentIndex() >= 0 ? connectionList()->currentText().toStdString() : std::string(),
                  step.chosen)
            << step.entries.size();
    }

    // The poll reads the entries, at most every 2 s: a window that has not read them reads
    // them at its first poll.
    backend->entryNames = {"Office"};
    main = std::make_unique<frmMain>();
    forms().main = main.get();
    main->timUpdateStats_Timer();
    EXPECT_EQ(connectionList()->count(), 1);
    backend->entryNames = {"Office", "Other"};
    main->timUpdateStats_Timer();
    EXPECT_EQ(connectionList()->count(), 1);

    // Renamed since: Connect takes the list afresh and does not dial the old name.
    connectionList()->setCurrentIndex(0);
    backend->entryNames = {"Office VPN"};
    boxes.clear();
    ControlOf<QPushButton>(main, "cmdConnect")->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines, QStringList{QStringLiteral("Error: No connection chosen to connect to.")});
    EXPECT_TRUE(backend->dialled.empty());
    EXPECT_EQ(connectionList()->itemText(0), QStringLiteral("Office VPN"));
}

// Disconnect with nothing online ends nothing and is no silent success: the status says so
// (not a box: the tray and the warning window disconnect too), until a connection is active.
TEST_F(ConnectTest, DisconnectWithNothingOnlineSaysSoInTheStatus)
{
    struct ToTheWindow final : MonitorUi {
        void ShowNothingOnline() override { forms().main->ShowNothingToDisconnect(); }
    } windows;
    SetMonitorUi(&windows);
    ControlOf<QPushButton>(main, "cmdDisconnect")->click();
    SetMonitorUi(nullptr);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(backend->hungUp.empty());
    QLineEdit* active = ControlOf<QLineEdit>(main, "txtActiveConnection");
    EXPECT_EQ(active->placeholderText(), QStringLiteral("Nothing is online: there is no connection to disconnect."));
    main->ShowConnectionActive(true);
    EXPECT_TRUE(active->placeholderText().isEmpty());
    // Said again while it stays so, after the status said nothing was online: cleared again.
    main->ShowNothingToDisconnect();
    main->ShowConnectionActive(true);
    EXPECT_TRUE(active->placeholderText().isEmpty());
}

// Each poll says whether a connection is active; the field is written again only when that
// changes, or when something else wrote it since.
TEST_F(ConnectTest, TheActiveConnectionFieldIsClearedWhateverThePollBeforeSaid)
{
    QLineEdit* active = ControlOf<QLineEdit>(main, "txtActiveConnection");
    // Offline at the last poll; this one names a connection that a limit hangs up at once.
    main->ShowConnectionActive(false);
    main->ShowActiveConnection(QStringLiteral("modem: MyISP - Modem"), QString());
    main->ShowConnectionActive(false);
    EXPECT_TRUE(active->text().isEmpty());
}

TEST_F(ConnectTest, DisconnectHangsUpTheConnectionThatIsUp)
{
    backend->addLink(3, "MyISP");
    ControlOf<QPushButton>(main, "cmdDisconnect")->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(backend->hungUp, std::vector<std::uint32_t>{3});
}

} // namespace
} // namespace nettal
