/*
 * Checks how the history window's start and stop commands move the recorded range and which
 * message boxes they raise, then the double click on a log line and the range text on its own. The
 * fixture imports ten records, and the window tests then work on that imported log. Boxes are
 * collected in the shared boxes object rather than answered by a user, so tests clear it before
 * the step whose boxes they compare.
 */
#include "history_fixture.h"

#include "ui/history/history_texts.h"
#include "support/ui/window_controls.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;
using test::HistoryFixture;
using test::Record;

const QString Updated = QStringLiteral("History diagram has been updated.");

class HistoryRangeTest : public HistoryFixture {
protected:
    void SetUp() override
    {
        HistoryFixture::SetUp();
        // Two records are deliberately incomplete: the ninth has nothing after the bar, so its
        // time is empty, and the fifth gets an empty IP below. The tests for missing text rely on
        // these positions.
        static const QByteArray names[10] = {"1.3.2024|08:00", "2.3.2024|08:00", "3.3.2024|08:00", "4.3.2024|08:00",
                                             "5.3.2024|08:00", "6.3.2024|08:00", "7.3.2024|08:00", "8.3.2024|08:00",
                                             "9.3.2024|",      "10.3.2024|08:00"};
        QList<Record> records;
        for (const QByteArray& name : names)
            records.append({name.constData(), "10", "20", "1000", "10.0.0.1"});
        records[4].ip = "";
        writeIni(test::RecordsFile(records));
        importRunningFile();
        // A fatal failure here keeps the test body from running on a window that holds no records.
        ASSERT_TRUE(history->data.DataImported);
        // Drops whatever the import itself showed, so the tests start counting from zero.
        boxes.clear();
    }
    // Writes the fields directly, past the command handlers, so preparing a range raises no box
    // and adjusts nothing.
    void setRange(int start, int stop)
    {
        history->data.StartRecord = start;
        history->data.StopRecord = stop;
    }
};

// Each case starts from the range 3 to 7. Setting the start to 9 passes the stop, so both become
// 9; setting the stop to 1 falls below the start, so both become 1. Setting the start to 5 stays
// inside, and the stop remains 7.
TEST_F(HistoryRangeTest, SetStartAndStopKeepTheRangeInOrder)
{
    const QStringList startAdjusted{QStringLiteral("Start value was greater than stop value."),
                                    QStringLiteral("Stop value has been adjusted to start value.")};
    const QStringList stopAdjusted{QStringLiteral("Stop value was less than start value."),
                                   QStringLiteral("Start value has been adjusted to stop value.")};
    struct Case {
        bool start;
        int selected;
        int newStart, newStop;
        QStringList adjusted;
    };
    const Case cases[] = {
        {true, 9, 9, 9, startAdjusted},
        {false, 1, 1, 1, stopAdjusted},
        {true, 5, 5, 7, {}},
        {false, 4, 3, 4, {}},
        {true, 3, 3, 7, {}}, // already the start: redrawn and confirmed all the same
        {false, 7, 3, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // Restored for each case, because the previous case has moved the range.
        setRange(3, 7);
        boxes.clear();
        selectRecord(c.selected);
        if (c.start)
            history->cmdSetStart_Click();
        else
            history->cmdSetStop_Click();
        EXPECT_EQ(history->data.StartRecord, c.newStart);
        EXPECT_EQ(history->data.StopRecord, c.newStop);
        // The adjustment box, if there is one, comes before the confirmation, so a crossing case
        // expects two boxes and the others one.
        std::vector<QStringList> expected;
        if (!c.adjusted.isEmpty())
            expected.push_back(c.adjusted);
        expected.push_back({Updated});
        // Fatal on a mismatch, since the loop below indexes the shown boxes by the expected count.
        ASSERT_EQ(boxes.shown.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(boxes.shown[i].lines, expected[i]);
            EXPECT_EQ(boxes.shown[i].icon, MsgIcon::Information);
        }
        // Only the leading record number is compared; the full text after it is checked in the
        // next test.
        EXPECT_TRUE(ControlOf<QLineEdit>(history, "txtCurrentStart")
                        ->text()
                        .startsWith(QString::number(c.newStart) + QStringLiteral(".) ")));
        EXPECT_TRUE(ControlOf<QLineEdit>(history, "txtCurrentStop")
                        ->text()
                        .startsWith(QString::number(c.newStop) + QStringLiteral(".) ")));
    }
}

TEST_F(HistoryRangeTest, WithoutASelectionTheFirstLineCountsAndAnEmptyLogDoesNothing)
{
    // With nothing selected, the start must move from 3 to 1, the first record.
    ControlOf<QTreeView>(history, "lvwCompleteLog")->clearSelection();
    setRange(3, 7);
    history->cmdSetStart_Click();
    EXPECT_EQ(history->data.StartRecord, 1);

    // A record without IP text closes its box right after "(IP: ".
    selectRecord(5);
    history->cmdSetStop_Click();
    EXPECT_EQ(ControlOf<QLineEdit>(history, "txtCurrentStop")->text(),
              QStringLiteral("5.) 5.3.2024/08:00 (00:00:01:000) S:10; R:20 (IP: )"));

    HistoryData empty;
    history->data.HistoryEntries.clear();
    // Resetting the view discards its selection and layout, which still belong to the entries just
    // cleared.
    ControlOf<QTreeView>(history, "lvwCompleteLog")->reset();
    boxes.clear();
    history->cmdSetStart_Click();
    history->cmdSetStop_Click();
    history->lvwCompleteLog_DblClick();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HistoryRangeTest, ADoubleClickShowsTheRecordUnderIt)
{
    history->show();
    ControlOf<QRadioButton>(history, "optStatistics")->click();
    QTreeView* log = ControlOf<QTreeView>(history, "lvwCompleteLog");
    // Model rows count from zero while IDs count from one, so row 8 is record 9, the one without a
    // time.
    const QRect line = log->visualRect(log->model()->index(8, 1));
    // The rectangle is valid only if the view shows the row, which is why the window is shown and
    // the statistics view chosen first.
    ASSERT_TRUE(line.isValid());
    // An item view accepts a double click on the item that was pressed before it, so a plain click
    // goes first.
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(log->viewport(), Qt::LeftButton, {}, line.center());
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Information);
    EXPECT_EQ(boxes.shown.back().lines,
              (QStringList{QStringLiteral("This records data:"), QString(), QStringLiteral("ID:  \t\t9"),
                           QStringLiteral("Date:\t\t9.3.2024"), QStringLiteral("Time:\t\t"),
                           QStringLiteral("Duration:  \t00:00:01:000"), QStringLiteral("Bytes sent:\t10"),
                           QStringLiteral("Bytes rcvd:\t20"), QStringLiteral("IP address:\t10.0.0.1")}));
}

TEST(HistoryTexts, TheRangeBoxOfTheExample)
{
    // The duration is in milliseconds: 3725123 is 3600000 + 120000 + 5000 + 123, hence
    // 01:02:05:123. The byte counts are printed unscaled.
    const HistoryEntry entry{QStringLiteral("d"),    QStringLiteral("t"),       Fixed64::fromInt(1024),
                             Fixed64::fromInt(2048), Fixed64::fromInt(3725123), QStringLiteral("a")};
    EXPECT_EQ(RangeBoxText(12, entry), QStringLiteral("12.) d/t (01:02:05:123) S:1024; R:2048 (IP: a)"));
}

} // namespace
} // namespace nettal
