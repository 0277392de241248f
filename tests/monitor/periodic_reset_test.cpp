// The reset on request and the automatic reset at the end of a period, with its backup.

#include "calendar/date_calc.h"
#include "monitor/periodic_reset.h"
#include "monitor_fixture.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/store_state.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

// Checks when the recorded transfer is set back to zero: on request after a confirmed question, or
// by CheckReset once the configured period has passed since TransferResetLast. CheckReset reads
// the period code, the enable and backup switches and the test clock, and after a reset it stores
// the new date, which starts the next period. With the backup switched on, the settings file is
// saved and moved aside first, and a failure there turns the automatic reset into a question.
class PeriodicReset : public MonitorFixture {
protected:
    void SetUp() override
    {
        MonitorFixture::SetUp();
        // Recorded bytes are total plus current, here 5000 + 300 = 5300, the figure the backup
        // test looks for in the saved file.
        store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(5000);
        store().MonitorState.BytesRcvdCurrent = 300;
        store().MonitorState.TickerLast = Fixed64::fromInt(4000);
        store().Settings.TransferResetEnable = 1;
    }
    void at(const QDate& day, int hour = 10) { clock.set(QDateTime(day, QTime(hour, 0))); }
    // Tests the sum, so a reset that left the 300 current bytes counted would not pass.
    static bool wasReset() { return store().MonitorState.RecordedRcvd() == Fixed64(); }
};

const QString resetQuestion = QStringLiteral("Are you really sure you want to reset the (overall) values?");

TEST_F(PeriodicReset, RequestResetsOnlyOnYes)
{
    boxes.answerNext(MsgAnswer::No);
    ResetTransfersRequest();
    EXPECT_FALSE(wasReset());
    // No answer is queued this time; the box's default answer confirms.
    ResetTransfersRequest();
    EXPECT_TRUE(wasReset());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].lines, QStringList{resetQuestion});
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    // A reset on request leaves the ticker's mark where it was.
    EXPECT_EQ(store().MonitorState.TickerLast, Fixed64::fromInt(4000));
}

TEST_F(PeriodicReset, ResetComesOnceTheBoundaryHasPassed)
{
    // The boundary day itself does not reset yet. From Monday 18 March the middle of the week
    // falls on Thursday the 21st: at 23:00 that day nothing happens, at 0:00 on Friday the reset
    // comes. The day codes also look at the hour: with the last reset yesterday, 12:00 is too
    // early and 13:00 is enough, while two days back resets even at midnight.
    struct Case {
        const char* name;
        std::uint8_t code;
        QDate last;
        QDate today;
        int hour;
        bool reset;
    } cases[] = {
        {"end of month, on the boundary", EndOfMonth, QDate(2024, 1, 20), QDate(2024, 2, 1), 10, false},
        {"end of month, the day after", EndOfMonth, QDate(2024, 1, 20), QDate(2024, 2, 2), 10, true},
        {"middle of week, Thursday", MiddleOfWeek, QDate(2024, 3, 18), QDate(2024, 3, 21), 23, false},
        {"middle of week, Friday", MiddleOfWeek, QDate(2024, 3, 18), QDate(2024, 3, 22), 0, true},
        {"day, yesterday before 13:00", MiddleOfDay, QDate(2024, 3, 17), QDate(2024, 3, 18), 12, false},
        {"day, yesterday from 13:00", EndOfDay, QDate(2024, 3, 17), QDate(2024, 3, 18), 13, true},
        {"day, two days back", MiddleOfDay, QDate(2024, 3, 16), QDate(2024, 3, 18), 0, true},
        {"day, today", EndOfDay, QDate(2024, 3, 18), QDate(2024, 3, 18), 23, false},
    };
    for (const Case& c : cases) {
        // An earlier case may have cleared the total, and wasReset() would then be true from the
        // start.
        store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(5000);
        store().Settings.TransferReset = c.code;
        store().Settings.TransferResetLast = QDateTime(c.last, QTime(0, 0));
        at(c.today, c.hour);
        CheckReset();
        EXPECT_EQ(wasReset(), c.reset) << c.name;
        // The date moves to today together with a reset and otherwise stays, so the period is not
        // put off by mere checks.
        EXPECT_EQ(store().Settings.TransferResetLast.date(), c.reset ? c.today : c.last) << c.name;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PeriodicReset, NothingWhenDisabledOrWithAnInvalidCode)
{
    // Years past any boundary, so the switch or the bad code must be what prevents the reset.
    store().Settings.TransferResetLast = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    store().Settings.TransferResetEnable = 0;
    CheckReset();
    EXPECT_FALSE(wasReset());
    store().Settings.TransferResetEnable = 1;
    store().Settings.TransferReset = 12;
    CheckReset();
    EXPECT_FALSE(wasReset());
    // Counted over both calls: the disabled one returns without reaching the date calculation, the
    // invalid code reports once.
    EXPECT_EQ(boxes.countContaining(QStringLiteral("DateCalc: Assertion failure")), 1);
}

TEST_F(PeriodicReset, BackupMovesTheFileAsideBeforeTheReset)
{
    writeIni("[Settings]\r\nLastDateStamp=0\r\n");
    store().Settings.TransferReset = EndOfYear;
    store().Settings.TransferResetBackup = 1;
    store().Settings.TransferResetLast = QDateTime(QDate(2023, 6, 1), QTime(0, 0));
    at(QDate(2024, 3, 18));
    CheckReset();
    EXPECT_TRUE(wasReset());
    EXPECT_TRUE(boxes.shown.empty());
    // The new file, whole: the settings with the moment of this reset, no records.
    const QByteArray fresh = readIni();
    // The stored moment is midnight of the reset day, although the clock stands at 10:00.
    EXPECT_TRUE(fresh.contains(
        QByteArray("TransferResetLast=")
            .append(DateTimeToText(QDateTime(QDate(2024, 3, 18), QTime(0, 0)), platform().locale).toLocal8Bit())
            .append("\r\n")))
        << fresh.constData();
    EXPECT_TRUE(fresh.contains("TransferResetBackup=1\r\n"));
    // Also rules out the LastDateStamp line written above, so the old file was replaced and not
    // added to.
    EXPECT_FALSE(fresh.contains("DateStamp"));
    // Month and day carry no leading zero in the name. The 5300 bytes existed in memory alone, so
    // finding them here shows that the state was saved before the file was moved and the counters
    // cleared.
    const QByteArray backup = readFile(folder() + QStringLiteral("/Nettal.2024-3-18.ini"));
    EXPECT_TRUE(backup.contains("Rcvd=5300")) << backup.constData();
}

TEST_F(PeriodicReset, AFailedBackupAsksWhetherToResetAnyway)
{
    // A folder in the settings file's place makes the save, hence the backup, fail.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Nettal.ini")));
    store().Settings.TransferReset = EndOfYear;
    store().Settings.TransferResetBackup = 1;
    store().Settings.TransferResetLast = QDateTime(QDate(2023, 6, 1), QTime(0, 0));
    at(QDate(2024, 3, 18));
    const QStringList question{QStringLiteral("The criteria to reset the transfer records has been reached."),
                               QStringLiteral("However - An error occured while trying to create the backup-file."),
                               QStringLiteral("Do you want to reset the transfers recorded anyway?")};

    // Answer the question only; other boxes on the way (the save's own report) get OK.
    MsgAnswer answer = MsgAnswer::No;
    // Runs as each box appears and queues the answer just in time, so a box shown before the
    // question cannot use it up. The variable is captured by reference: changing it below changes
    // the reply in the second round.
    boxes.onShow = [&](const ShownBox& b) {
        if (b.lines == question)
            boxes.answerNext(answer);
    };
    CheckReset();
    EXPECT_FALSE(wasReset());
    // The date stays after a No, so the next check finds the period still over and asks again.
    EXPECT_EQ(store().Settings.TransferResetLast.date(), QDate(2023, 6, 1));
    answer = MsgAnswer::Yes;
    CheckReset();
    EXPECT_TRUE(wasReset());
    EXPECT_EQ(store().Settings.TransferResetLast, QDateTime(QDate(2024, 3, 18), QTime(0, 0)));

    int questions = 0;
    for (const ShownBox& b : boxes.shown)
        if (b.lines == question) {
            ++questions;
            EXPECT_EQ(b.icon, MsgIcon::Question);
            EXPECT_EQ(b.buttons, MsgButtons::YesNo);
        }
    // One question for each of the two CheckReset calls.
    EXPECT_EQ(questions, 2);
}

} // namespace
} // namespace nettal::test
