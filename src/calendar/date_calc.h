#pragma once

// The next boundary of a calendar period after the last reset of the totals (mdlDateCalc).

#include <QDate>

#include <cstdint>
#include <optional>

namespace nettal {

class Clock;

// The period codes: the position of the period in the reset-period list.
enum enDateCalc : std::uint8_t {
    MiddleOfDay = 0,
    MiddleOfWeek = 1,
    MiddleOfMonth = 2,
    MiddleOfQuarter = 3,
    MiddleOfHalfYear = 4,
    MiddleOfYear = 5,
    EndOfDay = 6,
    EndOfWeek = 7,
    EndOfMonth = 8,
    EndOfQuarter = 9,
    EndOfHalfYear = 10,
    EndOfYear = 11,
};

// The boundary of the period `code` after lastReset; no date for a code outside 0 to 11
// (after an assertion message) or when the calculation fails (after the error report).
std::optional<QDate> DateCalc(std::uint8_t code, const QDate& lastReset);

// Codes 0 and 6: today once the reset is due (L two or more days back, or yesterday from
// 13:00 on), otherwise tomorrow. Reads today and the hour from the platform clock.
std::optional<QDate> DayMid(const QDate& lastReset);
std::optional<QDate> WeekMid(const QDate& lastReset); // first Thursday after L
std::optional<QDate> WeekEnd(const QDate& lastReset); // first Monday after L
std::optional<QDate> MonthMid(const QDate& lastReset);
std::optional<QDate> MonthEnd(const QDate& lastReset);
std::optional<QDate> QuarterMid(const QDate& lastReset);
std::optional<QDate> QuarterEnd(const QDate& lastReset);
std::optional<QDate> HalfYearMid(const QDate& lastReset);
std::optional<QDate> HalfYearEnd(const QDate& lastReset);
std::optional<QDate> YearMid(const QDate& lastReset);
std::optional<QDate> YearEnd(const QDate& lastReset);

// The clock the calendar reads: the platform's, or the system clock when none is installed.
const Clock& CalendarClock();

} // namespace nettal
