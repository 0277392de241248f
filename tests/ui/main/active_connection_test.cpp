#include "main_window_fixture.h"

#include "monitor/monitor_ui.h"
#include "monitor/ras_layer.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "ui/main/main_window.h"
#include "ui/main/main_gui.h"
#include "support/ui/window_controls.h"
#include "monitor/remote_access_state.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;
using test::MainWindowFixture;

class ActiveConnectionTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        connectionList()->addItems({QStringLiteral("Other"), QStringLiteral("  myisp "), QStringLiteral("Third")});
        connectionList()->setCurrentIndex(0);
    }
};

TEST_F(ActiveConnectionTest, ShowsTheConnectionAndSelectsItsEntryIgnoringCaseAndBlanks)
{
    addConnection("MyISP", "modem", "Standard Modem");
    SetActiveConnection(0);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtActiveConnection")->text(),
              QStringLiteral("modem: MyISP - Standard Modem"));
    EXPECT_EQ(connectionList()->currentIndex(), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ActiveConnectionTest, TheToolTipTellsWhatTheBackEndKnowsOfTheConnection)
{
    const QString plain = ControlOf<QLineEdit>(main, "txtActiveConnection")->toolTip();
    addConnection("MyISP", "modem", "Standard Modem");
    addConnection("Office", "lan", "eth0");
    backend->details = {"", "", "Metered: yes"};
    SetActiveConnection(1);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtActiveConnection")->toolTip(), plain + QStringLiteral("\nMetered: yes"));
    SetActiveConnection(0);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtActiveConnection")->toolTip(), plain);
}

// The connection that is up is selected when it changes, not at every poll: the user may choose
// another entry to dial while one is up.
TEST_F(ActiveConnectionTest, TheConnectionIsSelectedOnlyWhenItChanges)
{
    addConnection("MyISP", "modem", "Standard Modem");
    SetActiveConnection(0);
    EXPECT_EQ(connectionList()->currentIndex(), 1);
    connectionList()->setCurrentIndex(2);
    SetActiveConnection(0);
    SetActiveConnection(0);
    EXPECT_EQ(connectionList()->currentIndex(), 2) << "the poll took the user's choice away";

    // Another connection (here a reconnection of the same entry) is selected again.
    remoteAccess().RasConnections[0].hrasconn = 77;
    SetActiveConnection(0);
    EXPECT_EQ(connectionList()->currentIndex(), 1);
}

// The poll's passes as the window sees them: each connected line in turn is the active one.
class PassesShownInTheWindow final : public MonitorUi {
public:
    void SetActiveConnection(int index) override { nettal::SetActiveConnection(index); }
};

// With monitoring on and lines up together, the entry the user picked stays picked through
// the polls, until the active connection changes: a connection that comes up (a reconnection,
// a line joining, the user's own dial) or comes back selects its entry, and so does the line
// that stays when the active one ends.
TEST_F(ActiveConnectionTest, APickedEntryStaysPickedWhileLinesAreUpTogether)
{
    PassesShownInTheWindow window;
    SetMonitorUi(&window);
    backend->entryNames = {"Office", "Lab", "Spare", "Mobile"};
    ASSERT_TRUE(PreInitGUI());
    store().MonitorState.MonitoringActive = true;
    store().MonitorState.FirstPoll = false;
    backend->addLink(1, "Office", LinkState::Connected, 10, 10, 1000);
    backend->addLink(2, "Lab", LinkState::Connected, 10, 10, 1000);
    main->timUpdateStats_Timer();
    EXPECT_EQ(connectionList()->currentText().toStdString(), "Lab") << "the pass's last line is the active one";

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* selected; // after three polls
    };
    const Step steps[] = {
        {"both lines stay up", [] {}, "Spare"},
        {"the active one ends",
         [&] { std::erase_if(backend->links, [](const auto& l) { return l.connection.id == 2; }); }, "Office"},
        {"a line joins", [&] { backend->addLink(3, "Mobile"); }, "Mobile"},
        {"a line reconnects", [&] { backend->link(1)->connection.id = 4; }, "Office"},
        {"the user dials the picked entry",
         [&] {
             backend->dialHandle = 5;
             ControlOf<QPushButton>(main, "cmdConnect")->click();
         },
         "Spare"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        connectionList()->setCurrentIndex(connectionList()->findText(QStringLiteral("Spare")));
        step.change();
        for (int i = 0; i < 3; ++i)
            main->timUpdateStats_Timer();
        EXPECT_EQ(connectionList()->currentText().toStdString(), step.selected);
    }
    // After the dial, the user picks again: it stays while the three lines are up.
    connectionList()->setCurrentIndex(connectionList()->findText(QStringLiteral("Lab")));
    for (int i = 0; i < 3; ++i)
        main->timUpdateStats_Timer();
    EXPECT_EQ(connectionList()->currentText().toStdString(), "Lab");
    EXPECT_EQ(backend->dialled, std::vector<std::string>{"Spare"});
    EXPECT_TRUE(boxes.shown.empty());
    SetMonitorUi(nullptr);
}

TEST_F(ActiveConnectionTest, AnEntryMissingFromTheListLeavesTheSelection)
{
    addConnection("MyISP", "modem", "Standard Modem");
    addConnection("Elsewhere", "vpn", "tun0");
    SetActiveConnection(1);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtActiveConnection")->text(), QStringLiteral("vpn: Elsewhere - tun0"));
    EXPECT_EQ(connectionList()->currentIndex(), 0);
}

TEST_F(ActiveConnectionTest, AnIndexOutsideTheTableIsReportedAndChangesNothing)
{
    addConnection("MyISP", "modem", "Standard Modem");
    ControlOf<QLineEdit>(main, "txtActiveConnection")->setText(QStringLiteral("before"));
    for (std::int32_t index : {1, -1}) {
        boxes.clear();
        SetActiveConnection(index);
        ASSERT_EQ(boxes.shown.size(), 1u) << index;
        EXPECT_EQ(boxes.shown[0].lines.value(1), QStringLiteral("occured in function \"SetActiveConnection\"."));
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
    }
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtActiveConnection")->text(), QStringLiteral("before"));
    EXPECT_EQ(connectionList()->currentIndex(), 0);
}

} // namespace
} // namespace nettal
