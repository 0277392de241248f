/*
 * Checks the texts that UpdateValuesInGUI writes into the six figure fields of the main window,
 * from the counters in store().MonitorState and the units in store().Settings. Its first flag asks
 * for the totals, the second for the current connection's fields, and the third turns the latter
 * into plain zeros. Each test sets counters, calls the function and compares the field texts,
 * passing expected figures with separators through InLocale. Further tests cover a sum that is out
 * of range and a window that is hidden while the figures change.
 */
#include "main_window_fixture.h"

#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "ui/main/main_window.h"
#include "ui/main/main_gui.h"
#include "support/ui/window_controls.h"
#include "store/store_state.h"

#include <QLineEdit>
#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace nettal {
namespace {

using test::ControlOf;
using test::MainWindowFixture;

// The English text with its separators swapped where the running locale is German.
QString InLocale(QString english)
{
    if (QLocale::system().decimalPoint() != QStringLiteral(","))
        return english;
    // Both signs are exchanged in one pass. Two replacements in a row would turn the characters
    // changed first back again and leave only one kind of separator.
    for (QChar& c : english)
        c = c == QLatin1Char(',') ? QLatin1Char('.') : c == QLatin1Char('.') ? QLatin1Char(',') : c;
    return english;
}

class ValuesTest : public MainWindowFixture {
protected:
    // Received, sent and duration of the connection come first, then the same three as totals; the
    // expected lists in the tests rely on this order.
    QStringList shown() const
    {
        return {ControlOf<QLineEdit>(main, "txtBytesRcvd")->text(),
                ControlOf<QLineEdit>(main, "txtBytesSent")->text(),
                ControlOf<QLineEdit>(main, "txtDurationCurrent")->text(),
                ControlOf<QLineEdit>(main, "txtBytesRcvdTotal")->text(),
                ControlOf<QLineEdit>(main, "txtBytesSentTotal")->text(),
                ControlOf<QLineEdit>(main, "txtDurationTotal")->text()};
    }
};

TEST_F(ValuesTest, NothingRecordedShowsZerosEverywhere)
{
    // The marker text proves that the zeros are written by the call and are not just left over
    // from the start.
    for (const char* field : {"txtBytesRcvd", "txtBytesSentTotal", "txtDurationTotal"})
        ControlOf<QLineEdit>(main, field)->setText(QStringLiteral("stale"));
    UpdateValuesInGUI(true, true, true);
    EXPECT_EQ(shown(),
              QStringList({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("00:00:00:000"),
                           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("00:00:00:000")}));
}

TEST_F(ValuesTest, KiloBytesShowTwoDecimalsButAClearedFieldAPlainZero)
{
    store().Settings.UnitTransferCurrent = 1;
    // 1536 bytes are 1.5 units of 1024, shown as 1.50, and an unused counter shows 0.00 in the
    // same unit. Clearing ignores the unit and writes a bare 0.
    store().MonitorState.BytesRcvdCurrent = 1536;
    UpdateValuesInGUI(true, true, false);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvd")->text(), InLocale(QStringLiteral("1.50")));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesSent")->text(), InLocale(QStringLiteral("0.00")));
    UpdateValuesInGUI(true, true, true);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvd")->text(), QStringLiteral("0"));
}

TEST_F(ValuesTest, TotalsIncludeTheCurrentConnectionInTheTotalUnit)
{
    // The recorded total is 1024 bytes short of 1024 * 1024 * 1024, and the current connection
    // supplies them. In unit 3 the sum is exactly 1.00, but the shortfall is too small to see in
    // two decimals, so the check in bytes is the one that shows the addition.
    store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(1073741824LL - 1024);
    store().MonitorState.BytesRcvdCurrent = 1024;
    store().Settings.UnitTransferTotal = 3;
    UpdateValuesInGUI(true, false, false);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvdTotal")->text(), InLocale(QStringLiteral("1.00")));
    store().Settings.UnitTransferTotal = 0;
    UpdateValuesInGUI(true, false, false);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvdTotal")->text(), InLocale(QStringLiteral("1,073,741,824")));
    // Only the totals were asked for.
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvd")->text(), QStringLiteral("0"));
}

TEST_F(ValuesTest, AnOffsetIsLeftOutOfBothTheCurrentAndTheTotalFigure)
{
    // Sent bytes are 5000 - 5000 = 0 for the connection and 100 + 5000 - 5000 = 100 in total. The
    // duration has no offset set: 3723004 ms is 1 h, 2 min, 3 s and 4 ms, and the recorded 1000 ms
    // make the total one second longer.
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(100);
    store().MonitorState.BytesSentCurrent = 5000;
    store().MonitorState.BytesSentOffset = 5000;
    store().MonitorState.DurationTotal = Fixed64::fromInt(1000);
    store().MonitorState.DurationCurrent = 3723004;
    UpdateValuesInGUI(true, true, false);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesSent")->text(), QStringLiteral("0"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesSentTotal")->text(), QStringLiteral("100"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtDurationCurrent")->text(), QStringLiteral("01:02:03:004"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtDurationTotal")->text(), QStringLiteral("01:02:04:004"));
}

TEST_F(ValuesTest, OnlyTheFlaggedGroupsChange)
{
    store().MonitorState.BytesRcvdCurrent = 7;
    store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(3);
    // With no flag set, nothing is written although both counters have changed. The total stays at
    // 0 through the second call too, and becomes 3 + 7 = 10 only when it is asked for.
    UpdateValuesInGUI(false, false, false);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvd")->text(), QStringLiteral("0"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvdTotal")->text(), QStringLiteral("0"));
    UpdateValuesInGUI(false, true, false);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvd")->text(), QStringLiteral("7"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvdTotal")->text(), QStringLiteral("0"));
    UpdateValuesInGUI(true, false, false);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvdTotal")->text(), QStringLiteral("10"));
}

TEST_F(ValuesTest, ATotalBeyondTheRangeIsReportedAndLaterFieldsKeepTheirText)
{
    // The total already holds the largest raw value, so adding the current byte leaves the range.
    // The failure is reported once and ends the update, which is why the marker in the sent total
    // survives instead of becoming 0.
    store().MonitorState.BytesRcvdTotal = Fixed64::fromRaw(std::numeric_limits<std::int64_t>::max());
    store().MonitorState.BytesRcvdCurrent = 1;
    ControlOf<QLineEdit>(main, "txtBytesSentTotal")->setText(QStringLiteral("kept"));
    UpdateValuesInGUI(true, true, false);
    EXPECT_EQ(boxes.countContaining(QStringLiteral("occured in function \"UpdateValuesInGUI\".")), 1);
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesSentTotal")->text(), QStringLiteral("kept"));
}

// Hidden in the tray the window is written when shown again, with what the latest refresh of
// each field asked for: the figures, or the cleared connection fields.
TEST_F(ValuesTest, AWindowHiddenInTheTrayShowsTheLatestFiguresWhenShownAgain)
{
    main->show();
    main->hide();
    // The totals are asked for only while the counter is 1536, yet 2,048 is expected in both
    // received fields. What is kept while hidden is which fields to write, and the figures are
    // taken when the window is shown.
    store().MonitorState.BytesRcvdCurrent = 1536;
    UpdateValuesInGUI(true, true, false);
    store().MonitorState.BytesRcvdCurrent = 2048;
    UpdateValuesInGUI(false, true, false);
    main->show();
    EXPECT_EQ(shown(),
              QStringList({InLocale(QStringLiteral("2,048")), QStringLiteral("0"), QStringLiteral("00:00:00:000"),
                           InLocale(QStringLiteral("2,048")), QStringLiteral("0"), QStringLiteral("00:00:00:000")}));

    main->hide();
    // The later request for the totals must not undo the clearing asked for here. The connection
    // field shows 0 although its counter still holds 2048, and the total shows 100 + 2048 = 2,148.
    UpdateValuesInGUI(false, true, true);
    store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(100);
    UpdateValuesInGUI(true, false, false);
    main->show();
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvd")->text(), QStringLiteral("0"));
    EXPECT_EQ(ControlOf<QLineEdit>(main, "txtBytesRcvdTotal")->text(), InLocale(QStringLiteral("2,148")));
}

} // namespace
} // namespace nettal
