/*
 * Checks the helpers that fill, search and select in combo boxes, first on local lists and then on
 * the real windows through PreInitGUI. An entry's position in a list is its code, so the order of
 * the texts matters as much as the texts themselves. Signal spies count the change notifications,
 * because the windows react to a selection and should hear it once, when the list is complete.
 * Without connection names from the back end, the whole preparation reports failure.
 */
#include "main_window_fixture.h"

#include "ui/history/history_window.h"
#include "ui/main/main_gui.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "support/ui/window_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;
using test::MainWindowFixture;

// Copies the texts in list order, so one comparison covers count, order and wording.
QStringList Entries(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// The index of each text is its unit code, 0 for bytes up to 3 for giga-bytes. Several lists are
// compared with it.
const QStringList TransferUnits{QStringLiteral("Bytes"), QStringLiteral("Kilo-Bytes"), QStringLiteral("Mega-Bytes"),
                                QStringLiteral("Giga-Bytes")};

class ChoiceListsTest : public MainWindowFixture {};

TEST_F(ChoiceListsTest, ElementIsInComboBoxComparesTrimmedUpperCaseAndTheLastMatchWins)
{
    QComboBox list;
    // Beta occurs twice, at 2 and 3, differing only in case, and the last entry starts with a tab
    // rather than a blank.
    list.addItems({QStringLiteral("alpha"), QStringLiteral("  My ISP  "), QStringLiteral("Beta"),
                   QStringLiteral("BETA"), QStringLiteral("\tTab")});
    // Looking for "beta" gives 3, the later of the two matches. " MY ISP" finds entry 1 because
    // blanks around both texts are dropped, but "My  ISP" fails, since blanks inside the text
    // count. An empty text matches nothing here, and -1 means not found.
    const struct {
        const char* sought;
        std::int16_t index;
    } cases[] = {
        {"ALPHA", 0},  {"my isp", 1},   {" MY ISP", 1}, {"beta", 3},
        {"gamma", -1}, {"My  ISP", -1}, {"Tab", -1}, // only blanks are trimmed
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElementIsInComboBox(&list, QString::fromLatin1(c.sought)), c.index) << c.sought;
    // An empty list is valid input and gives the same -1.
    QComboBox empty;
    EXPECT_EQ(ElementIsInComboBox(&empty, QStringLiteral("x")), -1);
}

TEST_F(ChoiceListsTest, SetComboBoxAndSetLabelUnitTransferIgnoreCodesOutsideTheirTables)
{
    QComboBox list;
    list.addItems(TransferUnits);
    SetComboBox(&list, 3);
    EXPECT_EQ(list.currentIndex(), 3);
    // Code 4 is one past the last entry, so the selection must stay at 3 rather than be cleared.
    SetComboBox(&list, 4);
    EXPECT_EQ(list.currentIndex(), 3);

    QLabel label;
    const char* const captions[] = {"current (bytes):", "current (KBytes):", "current (MBytes):", "current (GBytes):"};
    for (std::uint8_t unit = 0; unit < 4; ++unit) {
        SetLabelUnitTransfer(&label, QStringLiteral("current "), unit);
        EXPECT_EQ(label.text(), QString::fromLatin1(captions[unit]));
    }
    // Code 7 has no unit, so the label is left entirely alone: not even the new "total " prefix is
    // applied, and the text of the last valid call remains.
    SetLabelUnitTransfer(&label, QStringLiteral("total "), 7);
    EXPECT_EQ(label.text(), QStringLiteral("current (GBytes):"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ChoiceListsTest, FillingAUnitListRefillsItAndNotifiesOnceForEntryZero)
{
    QComboBox list;
    // Connected before the first fill, because Qt may select an entry as soon as one is added, and
    // that notification has to be counted too.
    QSignalSpy changes(&list, &QComboBox::currentIndexChanged);
    FillTransferUnitComboBox(&list);
    EXPECT_EQ(Entries(&list), TransferUnits);
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(changes.count(), 1);

    // Refilled while entry 0 is selected: still exactly one notification, for entry 0.
    FillDurationUnitComboBox(&list);
    // Clearing a combo box normally reports index -1 to its listeners. A total of two after two
    // fills shows that neither this nor any other step in between is heard.
    EXPECT_EQ(Entries(&list),
              QStringList({QStringLiteral("Milli-Seconds"), QStringLiteral("Seconds"), QStringLiteral("Minutes"),
                           QStringLiteral("Hours")}));
    // Fatal on a mismatch, so that last() is not read from an empty spy.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.last().value(0).toInt(), 0);

    // Moves away from entry 0 first, to show that refilling also resets a different selection.
    list.setCurrentIndex(2);
    FillTransferUnitComboBox(&list);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.currentIndex(), 0);
}

TEST_F(ChoiceListsTest, PreInitGuiFillsEveryListInCodeOrder)
{
    // Kept in a list so that the spies below can be matched with their combo boxes by index.
    QList<QComboBox*> historyLists{
        ControlOf<QComboBox>(history, "cboChartType"), ControlOf<QComboBox>(history, "cboDataType"),
        ControlOf<QComboBox>(history, "cboTransferUnit"), ControlOf<QComboBox>(history, "cboDataToShow")};
    // The spies must be in place before PreInitGUI runs, or they would miss the notifications they
    // are meant to count.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QComboBox* list : historyLists)
        spies.push_back(std::make_unique<QSignalSpy>(list, &QComboBox::currentIndexChanged));
    // Deliberately not in alphabetical order: the connection list must keep the back end's order.
    backend->entryNames = {"Zeta", "Alpha", "Mid"};

    EXPECT_TRUE(PreInitGUI());
    EXPECT_EQ(Entries(connectionList()),
              QStringList({QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mid")}));
    // Unlike the other lists, this one starts with nothing selected, so no connection is
    // preselected for dialling.
    EXPECT_EQ(connectionList()->currentIndex(), -1);
    // The user can see which back end the entries come from.
    EXPECT_TRUE(connectionList()->toolTip().endsWith(QStringLiteral("\nBack end: scripted")))
        << connectionList()->toolTip().toStdString();

    EXPECT_EQ(Entries(ControlOf<QComboBox>(options, "cboUnitTransferCurrent")), TransferUnits);
    EXPECT_EQ(Entries(ControlOf<QComboBox>(options, "cboUnitTransferTotal")), TransferUnits);
    // The six "middle" entries take codes 0 to 5 and the six "end" entries 6 to 11, both running
    // from day to year. Inserting an entry would shift the codes after it.
    EXPECT_EQ(Entries(ControlOf<QComboBox>(options, "cboTransferReset")),
              QStringList({QStringLiteral("middle of day"), QStringLiteral("middle of week"),
                           QStringLiteral("middle of month"), QStringLiteral("middle of 1/4 year"),
                           QStringLiteral("middle of 1/2 year"), QStringLiteral("middle of year"),
                           QStringLiteral("end of day"), QStringLiteral("end of week"), QStringLiteral("end of month"),
                           QStringLiteral("end of 1/4 year"), QStringLiteral("end of 1/2 year"),
                           QStringLiteral("end of year")}));
    EXPECT_EQ(Entries(ControlOf<QComboBox>(history, "cboChartType")),
              QStringList({QStringLiteral("plot as line"), QStringLiteral("plot as bars"),
                           QStringLiteral("plot as area"), QStringLiteral("plot as step")}));
    EXPECT_EQ(Entries(ControlOf<QComboBox>(history, "cboDataType")),
              QStringList({QStringLiteral("total transfer"), QStringLiteral("differential transfer"),
                           QStringLiteral("percentual")}));
    EXPECT_EQ(Entries(ControlOf<QComboBox>(history, "cboTransferUnit")), TransferUnits);
    EXPECT_EQ(
        Entries(ControlOf<QComboBox>(history, "cboDataToShow")),
        QStringList({QStringLiteral("Rcvd and Sent"), QStringLiteral("Received only"), QStringLiteral("Sent only"),
                     QStringLiteral("Total (rcvd+sent)"), QStringLiteral("Duration")}));
    for (const char* list : {"cboUnitTransferCurrent", "cboUnitTransferTotal", "cboTransferReset"})
        EXPECT_EQ(ControlOf<QComboBox>(options, list)->currentIndex(), 0) << list;
    for (int i = 0; i < historyLists.size(); ++i) {
        EXPECT_EQ(historyLists[i]->currentIndex(), 0);
        // The history window hears each selection once, with its list complete.
        EXPECT_EQ(spies[static_cast<std::size_t>(i)]->count(), 1) << i;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ChoiceListsTest, PreInitGuiWithoutEntriesLeavesTheListEmptyAndFails)
{
    // The old entry must disappear even though there is nothing to replace it, so a failed fill
    // does not leave outdated names to choose from.
    connectionList()->addItem(QStringLiteral("left over"));
    EXPECT_FALSE(PreInitGUI());
    EXPECT_EQ(connectionList()->count(), 0);
}

} // namespace
} // namespace nettal
