/*
 * Checks the IP address list of the history window at two levels: first the comparison, sort and
 * text functions on plain strings, then the text box filled from imported records. The window test
 * writes a settings file, imports it and switches between time order and address order with the
 * two buttons, expecting the order that the plain tests fix.
 */
#include "history_fixture.h"

#include "ui/history/ip_addresses.h"
#include "support/ui/window_controls.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;
using test::Texts;

TEST(IPAddresses, Comparison)
{
    // The code is 0 when a ranks above b, 1 when it ranks below, 2 when they differ only in
    // blanks, and 3 when either lacks exactly four parts between dots.
    struct Case {
        const char* a;
        const char* b;
        std::int32_t code;
    };
    // The rows fit a comparison by length first, then by characters: 9 is below 10, and 010 is
    // above 11 although its number is smaller.
    const Case cases[] = {
        {"9.1.1.1", "10.0.0.1", 1},        {"10.0.0.1", "9.1.1.1", 0},        {"192.168.0.2", "192.168.0.10", 1},
        {"192.168.0.3", "192.168.0.2", 0}, {"010.0.0.1", "9.0.0.1", 0},       {"010.0.0.1", "11.0.0.1", 0},
        {"1.2.3.4", " 1.2.3.4", 2},        {"1.2.3.4 ", "1.2.3.4", 2},        {"1.2.3", "1.2.3.4", 3},
        {"1.2.3.4", "1.2.3.4.5", 3},       {"1.2.3.4;5.6.7.8", "1.2.3.4", 3}, {"a.b.c.d", "a.b.c.e", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareIPAddresses(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.code) << c.a << " " << c.b;
}

TEST(IPAddresses, AddressOrderAndBoxText)
{
    struct Case {
        QStringList appearance;
        QStringList sorted;
    };
    const Case cases[] = {
        {Texts({"10.0.0.1", "9.1.1.1", "192.168.0.2"}), Texts({"9.1.1.1", "10.0.0.1", "192.168.0.2"})},
        // Two addresses in one text are left out wherever they come.
        {Texts({"10.0.0.1;10.0.0.2", "10.0.0.3", "1.1.1.1;2.2.2.2"}), Texts({"10.0.0.3"})},
        {Texts({"a;b", "host"}), {}},
        // The later of two texts equal but for blanks goes before the earlier.
        {Texts({"1.2.3.4", " 1.2.3.4"}), Texts({" 1.2.3.4", "1.2.3.4"})},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortIPAddresses(c.appearance), c.sorted) << c.appearance.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(IPAddressesText({QStringLiteral("9.1.1.1"), QStringLiteral("10.0.0.1")}),
              QStringLiteral("9.1.1.1\r\n10.0.0.1\r\n"));
    EXPECT_EQ(IPAddressesText({}), QStringLiteral("[no IP addresses recorded]"));
}

class HistoryIPViewTest : public test::HistoryFixture {};

TEST_F(HistoryIPViewTest, TheTwoButtonsOrderTheBox)
{
    writeIni(test::RecordsFile({{"a|1", "1", "1", "1", "10.0.0.1"},
                                {"b|2", "1", "1", "1", "9.1.1.1"},
                                {"c|3", "1", "1", "1", "10.0.0.1"},
                                {"d|4", "1", "1", "1", ""},
                                {"e|5", "1", "1", "1", "192.168.0.2;10.1.1.1"},
                                {"f|6", "1", "1", "1", "192.168.0.10"}}));
    importRunningFile();
    history->show();
    const QString byTime = QStringLiteral("10.0.0.1\n9.1.1.1\n192.168.0.2;10.1.1.1\n192.168.0.10\n");
    EXPECT_EQ(ControlOf<QPlainTextEdit>(history, "txtStatisticsIP")->toPlainText(), byTime);
    QTest::mouseClick(ControlOf<QPushButton>(history, "cmdSortByIP"), Qt::LeftButton);
    EXPECT_EQ(ControlOf<QPlainTextEdit>(history, "txtStatisticsIP")->toPlainText(),
              QStringLiteral("9.1.1.1\n10.0.0.1\n192.168.0.10\n"));
    // Going back must bring the pair of addresses back, so sorting may not discard the list in
    // time order.
    QTest::mouseClick(ControlOf<QPushButton>(history, "cmdSortByTime"), Qt::LeftButton);
    EXPECT_EQ(ControlOf<QPlainTextEdit>(history, "txtStatisticsIP")->toPlainText(), byTime);

    writeIni(test::RecordsFile({{"a|1"}, {"b|2"}}));
    importRunningFile();
    EXPECT_EQ(ControlOf<QPlainTextEdit>(history, "txtStatisticsIP")->toPlainText(),
              QStringLiteral("[no IP addresses recorded]"));
    // The direct call runs the handler whatever state the button is in; sorting nothing must keep
    // the placeholder.
    history->cmdSortByIP_Click();
    EXPECT_EQ(ControlOf<QPlainTextEdit>(history, "txtStatisticsIP")->toPlainText(),
              QStringLiteral("[no IP addresses recorded]"));
}

} // namespace
} // namespace nettal
