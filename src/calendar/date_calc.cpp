/*
 * Works out the date on which a period next turns after the last reset. DateCalc picks a function
 * by code, and each of these runs its calculation through boundary, which checks the date going in
 * and the date coming out. A failure ends there as an error report and an empty result. Only
 * DayMid depends on the current time; the others follow from the reset date alone, so their result
 * may lie in the past.
 */
#include "calendar/date_calc.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"

namespace nettal {

namespace {

constexpr int Thursday = 4;
constexpr int Monday = 1;

// An invalid reset date is reported as an invalid call, whereas checked reports a date that a
// calculation could not form as an overflow.
void requireValid(const QDate& date)
{
    if (!date.isValid())
        raiseInvalidCall();
}

QDate checked(const QDate& date)
{
    if (!date.isValid())
        raiseOverflow();
    return date;
}

QDate firstOfMonth(int year, int month) { return checked(QDate(year, month, 1)); }

// Runs a boundary calculation under the error report of the named procedure.
template <class Calculation>
std::optional<QDate> boundary(const char* procedure, const QDate& lastReset, Calculation&& calculate)
{
    std::optional<QDate> result;
    Guarded(procedure, [&] {
        requireValid(lastReset);
        result = checked(calculate(lastReset));
    });
    return result;
}

QDate nextWeekday(const QDate& lastReset, int weekday)
{
    // Counting starts at 1, so a reset on the wanted weekday gives that weekday a week later, not
    // the reset day. Seven days hold each weekday once, so the loop runs out only for a weekday
    // outside 1 to 7.
    for (int days = 1; days <= 7; ++days) {
        const QDate candidate = checked(lastReset.addDays(days));
        if (candidate.dayOfWeek() == weekday)
            return candidate;
    }
    raiseInvalidCall();
}

} // namespace

const Clock& CalendarClock()
{
    static const SystemClock systemClock;
    const Clock* installed = platform().clock;
    return installed ? *installed : systemClock;
}

std::optional<QDate> DayMid(const QDate& lastReset)
{
    return boundary("DayMid", lastReset, [](const QDate& last) {
        // One reading gives both date and hour, so the two cannot fall on different sides of
        // midnight.
        const QDateTime now = CalendarClock().now();
        const QDate today = now.date();
        // For a reset on 1 May: on 1 May the answer is 2 May; on 2 May it is 3 May at 12:59 but 2
        // May at 13:00.
        const QDate dayAfter = checked(last.addDays(1));
        if (today > dayAfter)
            return today;
        if (today == dayAfter && now.time().hour() > 12)
            return today;
        return checked(today.addDays(1));
    });
}

std::optional<QDate> WeekMid(const QDate& lastReset)
{
    return boundary("WeekMid", lastReset, [](const QDate& last) { return nextWeekday(last, Thursday); });
}

std::optional<QDate> WeekEnd(const QDate& lastReset)
{
    return boundary("WeekEnd", lastReset, [](const QDate& last) { return nextWeekday(last, Monday); });
}

std::optional<QDate> MonthMid(const QDate& lastReset)
{
    return boundary("MonthMid", lastReset, [](const QDate& last) {
        // A reset on 10 March gives 16 March, one on 20 March gives 16 April.
        const QDate middle = checked(QDate(last.year(), last.month(), 16));
        return last >= middle ? checked(middle.addMonths(1)) : middle;
    });
}

std::optional<QDate> MonthEnd(const QDate& lastReset)
{
    return boundary("MonthEnd", lastReset,
                    [](const QDate& last) { return checked(firstOfMonth(last.year(), last.month()).addMonths(1)); });
}

std::optional<QDate> QuarterMid(const QDate& lastReset)
{
    return boundary("QuarterMid", lastReset, [](const QDate& last) {
        // The whole-number division drops the month's place within its quarter: August gives (8 -
        // 1) / 3 * 3 + 2 = 8, so a reset on 20 August moves on to 16 November.
        const int middleMonth = (last.month() - 1) / 3 * 3 + 2;
        const QDate middle = checked(QDate(last.year(), middleMonth, 16));
        return last > middle ? checked(middle.addMonths(3)) : middle;
    });
}

std::optional<QDate> QuarterEnd(const QDate& lastReset)
{
    return boundary("QuarterEnd", lastReset, [](const QDate& last) {
        // November gives 10, and three months after 1 October is 1 January of the next year.
        const int firstMonth = (last.month() - 1) / 3 * 3 + 1;
        return checked(firstOfMonth(last.year(), firstMonth).addMonths(3));
    });
}

std::optional<QDate> HalfYearMid(const QDate& lastReset)
{
    return boundary("HalfYearMid", lastReset, [](const QDate& last) {
        // A reset on 10 May lies past 1 April and gives 1 October; one on 5 November gives 1 April
        // of the next year.
        const QDate middle = firstOfMonth(last.year(), last.month() <= 6 ? 4 : 10);
        return last > middle ? checked(middle.addMonths(6)) : middle;
    });
}

std::optional<QDate> HalfYearEnd(const QDate& lastReset)
{
    return boundary("HalfYearEnd", lastReset, [](const QDate& last) {
        return last.month() <= 6 ? firstOfMonth(last.year(), 7) : firstOfMonth(last.year() + 1, 1);
    });
}

std::optional<QDate> YearMid(const QDate& lastReset)
{
    return boundary("YearMid", lastReset, [](const QDate& last) {
        const QDate middle = firstOfMonth(last.year(), 7);
        return last > middle ? firstOfMonth(last.year() + 1, 7) : middle;
    });
}

std::optional<QDate> YearEnd(const QDate& lastReset)
{
    return boundary("YearEnd", lastReset, [](const QDate& last) { return firstOfMonth(last.year() + 1, 1); });
}

std::optional<QDate> DateCalc(std::uint8_t code, const QDate& lastReset)
{
    std::optional<QDate> result;
    // The functions called here report their own errors and return empty, so a failed calculation
    // is not reported a second time under this name.
    Guarded("DateCalc", [&] {
        switch (code) {
        case MiddleOfDay:
        case EndOfDay: result = DayMid(lastReset); break;
        case MiddleOfWeek: result = WeekMid(lastReset); break;
        case MiddleOfMonth: result = MonthMid(lastReset); break;
        case MiddleOfQuarter: result = QuarterMid(lastReset); break;
        case MiddleOfHalfYear: result = HalfYearMid(lastReset); break;
        case MiddleOfYear: result = YearMid(lastReset); break;
        case EndOfWeek: result = WeekEnd(lastReset); break;
        case EndOfMonth: result = MonthEnd(lastReset); break;
        case EndOfQuarter: result = QuarterEnd(lastReset); break;
        case EndOfHalfYear: result = HalfYearEnd(lastReset); break;
        case EndOfYear: result = YearEnd(lastReset); break;
        default:
            // Without message boxes an unknown code gives the empty result silently.
            if (MessageBoxes* boxes = platform().messageBoxes)
                boxes->show({ErrorText::tr("DateCalc: Assertion failure - Input is not of enum enDateCalc.")},
                            MsgButtons::Ok, MsgIcon::Exclamation);
            break;
        }
    });
    return result;
}

} // namespace nettal
