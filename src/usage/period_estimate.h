#pragma once

// What the current period comes to at its end at the rate since it began, and, with a
// transfer limit, what is left of it and how much a day may use to stay under it.

#include "store/fixed64.h"
#include "usage/period_locator.h"

#include <QDateTime>

#include <optional>

namespace nettal {

struct PeriodEstimate {
    // At the end of the period, at the rate since its first day began; none in its first
    // hour (too little to go by) or when the figure does not fit.
    std::optional<Fixed64> bytes;
    std::optional<Fixed64> durationMs; // at most the period's length
    // With a transfer limit: what is left of it (none below zero), and that spread over the
    // days left, today included (whole bytes, rounded down).
    std::optional<Fixed64> remainingBytes;
    std::optional<Fixed64> dailyBudgetBytes;
    qint64 daysLeft = 0;
    QDate last; // the period's last day
};

// The estimate of the period `span` that holds `now`, from what it counted so far. The days
// begin at local midnight, so a day of a daylight-saving change counts its real length.
PeriodEstimate EstimatePeriod(const PeriodSpan& span, Fixed64 bytes, Fixed64 durationMs, const QDateTime& now,
                              std::optional<Fixed64> transferLimit);

} // namespace nettal
