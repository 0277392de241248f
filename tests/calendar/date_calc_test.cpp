// Period boundaries after the last reset.

#include "calendar/date_calc.h"
#include "platform/platform.h"
#include "support/platform/fake_platform.h"

#include <gtest/gtest.h>

namespace nettal {
namespace {

// gtest builds a new fixture for each test, so the recorded boxes start empty every time. SetUp
// has to run before the first DateCalc call, because the code under test reaches its message boxes
// and clock through the shared platform() object.
class DateCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform().messageBoxes = &boxes;
        platform().clock = &clock;
    }
    test::FakeMessageBoxes boxes;
    test::FakeClock clock;
};

TEST_F(DateCalcTest, BoundariesOfWeekMonthQuarterHalfYearAndYear)
{
    // The rules differ when the last reset falls exactly on a boundary: weeks, months and the
    // period ends move on to the next one, while the middles of quarter, half year and year answer
    // that same day.
    struct Case {
        std::uint8_t code;
        QDate last;
        QDate boundary;
    } cases[] = {
        {MiddleOfWeek, QDate(2024, 3, 18), QDate(2024, 3, 21)}, // Monday -> that Thursday
        {MiddleOfWeek, QDate(2024, 3, 21), QDate(2024, 3, 28)}, // Thursday -> a week later
        {EndOfWeek, QDate(2024, 3, 24), QDate(2024, 3, 25)}, // Sunday -> the next day
        {EndOfWeek, QDate(2024, 3, 25), QDate(2024, 4, 1)}, // Monday -> a week later
        {MiddleOfMonth, QDate(2024, 2, 15), QDate(2024, 2, 16)},
        {MiddleOfMonth, QDate(2024, 2, 16), QDate(2024, 3, 16)}, // on the 16th moves on
        {MiddleOfMonth, QDate(2024, 12, 20), QDate(2025, 1, 16)},
        {EndOfMonth, QDate(2024, 2, 29), QDate(2024, 3, 1)},
        {EndOfMonth, QDate(2024, 12, 1), QDate(2025, 1, 1)},
        {MiddleOfQuarter, QDate(2024, 2, 16), QDate(2024, 2, 16)}, // not after: stays
        {MiddleOfQuarter, QDate(2024, 2, 17), QDate(2024, 5, 16)},
        {MiddleOfQuarter, QDate(2024, 12, 1), QDate(2025, 2, 16)},
        {EndOfQuarter, QDate(2023, 5, 10), QDate(2023, 7, 1)},
        {EndOfQuarter, QDate(2023, 9, 30), QDate(2023, 10, 1)},
        {EndOfQuarter, QDate(2023, 11, 5), QDate(2024, 1, 1)},
        {MiddleOfHalfYear, QDate(2023, 4, 1), QDate(2023, 4, 1)},
        {MiddleOfHalfYear, QDate(2023, 4, 2), QDate(2023, 10, 1)},
        {MiddleOfHalfYear, QDate(2023, 10, 2), QDate(2024, 4, 1)},
        {EndOfHalfYear, QDate(2023, 6, 30), QDate(2023, 7, 1)},
        {EndOfHalfYear, QDate(2023, 7, 1), QDate(2024, 1, 1)},
        {MiddleOfYear, QDate(2023, 7, 1), QDate(2023, 7, 1)},
        {MiddleOfYear, QDate(2023, 7, 2), QDate(2024, 7, 1)},
        {EndOfYear, QDate(2023, 12, 31), QDate(2024, 1, 1)},
    };
    for (const Case& c : cases) {
        // The clock is not set in this test, since the expected boundaries follow from the last
        // reset alone.
        const std::optional<QDate> boundary = DateCalc(c.code, c.last);
        // An empty result ends the test here, before the dereference in the next check.
        ASSERT_TRUE(boundary.has_value()) << int(c.code) << ' ' << c.last.toString().toStdString();
        EXPECT_EQ(*boundary, c.boundary) << int(c.code) << ' ' << c.last.toString().toStdString();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DateCalcTest, DayRuleAnswersTodayOnceTheResetIsDue)
{
    // With the last reset yesterday the hour decides: up to 12:59 the answer is tomorrow, from
    // 13:59 it is today. A gap of two days or more gives today even at 0:59, and a reset made
    // today gives tomorrow even at 23:59.
    const QDate today(2024, 3, 18);
    struct Case {
        QDate last;
        int hour;
        QDate boundary;
    } cases[] = {
        {today.addDays(-1), 0, today.addDays(1)},
        {today.addDays(-1), 12, today.addDays(1)}, // 12:59 is not yet past noon's hour
        {today.addDays(-1), 13, today},
        {today.addDays(-1), 23, today},
        {today.addDays(-2), 0, today},
        {today.addDays(-30), 9, today},
        {today, 23, today.addDays(1)},
    };
    // Both day codes must pass the same table, so EndOfDay switches at the same hour as
    // MiddleOfDay.
    for (const std::uint8_t code : {std::uint8_t{MiddleOfDay}, std::uint8_t{EndOfDay}})
        for (const Case& c : cases) {
            // Minute 59 shows that the minutes do not count: 12:59 still belongs to hour 12.
            clock.set(QDateTime(today, QTime(c.hour, 59)));
            EXPECT_EQ(DateCalc(code, c.last), c.boundary) << int(code) << ' ' << c.hour;
        }
}

TEST_F(DateCalcTest, UnknownCodesAndInvalidDatesGiveNoDate)
{
    for (const std::uint8_t code : {std::uint8_t{12}, std::uint8_t{255}})
        EXPECT_FALSE(DateCalc(code, QDate(2024, 1, 1)).has_value());
    // One box for each of the two codes; stopping on a wrong count protects the indexing below.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].lines,
              QStringList{QStringLiteral("DateCalc: Assertion failure - Input is not of enum enDateCalc.")});
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);

    // Drops the two earlier boxes so that the next count covers the invalid date alone.
    boxes.clear();
    EXPECT_FALSE(DateCalc(EndOfMonth, QDate()).has_value());
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The box names MonthEnd, not DateCalc, so the error is reported at the level of the month
    // rule. value(1) yields an empty string for a shorter list, which fails the comparison instead
    // of reading out of range.
    EXPECT_EQ(boxes.shown[0].lines.value(1), QStringLiteral("occured in function \"MonthEnd\"."));
}

} // namespace
} // namespace nettal
