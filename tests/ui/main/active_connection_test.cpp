#include "main_window_fixture.h"

#include "monitor/ras_layer.h"
#include "ui/main/main_window.h"
#include "ui/main/main_gui.h"
#include "support/ui/window_controls.h"
#include "monitor/remote_access_state.h"

#include <QComboBox>
#include <QLineEdit>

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
