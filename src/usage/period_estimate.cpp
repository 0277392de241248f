/*
 * Projects a period's traffic and online time to its end in proportion to the time elapsed, and
 * spreads what is left of a limit over the remaining days.
 */
#include "usage/period_estimate.h"

#include <algorithm>
#include <limits>

namespace nettal {

namespace {

// One hour into a 30-day period the factor is already 720; earlier it would be larger still.
constexpr qint64 LeastElapsedMs = 3600 * 1000;

// A year of milliseconds times the largest total needs more than 64 bits.
__extension__ typedef __int128 Wide;

// value × length / elapsed, rounded; none when it does not fit a total.
std::optional<Fixed64> Extrapolated(Fixed64 value, qint64 elapsedMs, qint64 lengthMs)
{
    // The elapsed time must be above zero. Adding half of it rounds to nearest: 1 * 5 / 3 gives (5
    // + 1) / 3 = 2.
    const Wide scaled = static_cast<Wide>(value.truncated()) * lengthMs;
    const Wide rounded = (scaled + elapsedMs / 2) / elapsedMs;
    if (rounded > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return Fixed64::tryFromInt(static_cast<std::int64_t>(rounded));
}

} // namespace

PeriodEstimate EstimatePeriod(const PeriodSpan& span, Fixed64 bytes, Fixed64 durationMs, const QDateTime& now,
                              std::optional<Fixed64> transferLimit)
{
    PeriodEstimate estimate;
    estimate.last = span.last;
    // Past this check today is within the span, so daysLeft is at least 1 and can divide.
    if (!span.contains(now.date()))
        return estimate;
    const QDateTime start(span.first, QTime(0, 0));
    const QDateTime end(span.last.addDays(1), QTime(0, 0));
    const qint64 elapsed = start.msecsTo(now);
    const qint64 length = start.msecsTo(end);
    if (elapsed >= LeastElapsedMs && length >= elapsed) {
        estimate.bytes = Extrapolated(bytes, elapsed, length);
        if (const std::optional<Fixed64> online = Extrapolated(durationMs, elapsed, length))
            estimate.durationMs = std::min(*online, Fixed64::fromInt(length));
    }
    if (transferLimit) {
        const Fixed64 left = std::max(*transferLimit - bytes, Fixed64());
        estimate.remainingBytes = left;
        // Today counts: on the 28th of a period ending on the 30th, 3 days share 1000 bytes at 333
        // each.
        estimate.daysLeft = now.date().daysTo(span.last) + 1;
        estimate.dailyBudgetBytes = Fixed64::fromInt(left.truncated() / estimate.daysLeft);
    }
    return estimate;
}

} // namespace nettal
