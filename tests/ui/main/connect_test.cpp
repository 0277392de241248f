#include "main_window_fixture.h"

#include "ui/main/frm_main.h"
#include "ui/main/mdl_gui.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::MainWindowFixture;

class ConnectTest : public MainWindowFixture {};

TEST_F(ConnectTest, ConnectNeedsEntriesAndAChosenOne)
{
    main->cmdConnect->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines, QStringList{QStringLiteral("Error: No connections are setup to connect to.")});
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);

    backend->entryNames = {"First", "Second"};
    ASSERT_TRUE(PreInitGUI());
    boxes.clear();
    main->cmdConnect->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines, QStringList{QStringLiteral("Error: No connection chosen to connect to.")});
    EXPECT_TRUE(backend->dialled.empty());

    boxes.clear();
    main->cboConnections->setCurrentIndex(1);
    main->cmdConnect->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(backend->dialled, std::vector<std::string>{"Second"});
}

TEST_F(ConnectTest, DisconnectWithNoConnectionUpDoesNothingVisible)
{
    main->cmdDisconnect->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(backend->hungUp.empty());
}

TEST_F(ConnectTest, DisconnectHangsUpTheConnectionThatIsUp)
{
    backend->addLink(3, "MyISP");
    main->cmdDisconnect->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(backend->hungUp, std::vector<std::uint32_t>{3});
}

} // namespace
} // namespace nettal
