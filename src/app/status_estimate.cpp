/*
 * Builds the phrase about the current reset period from the totals, the reset rule in the usage
 * file and today's date. Whatever makes the totals unfit for the period ends in an empty string,
 * which the caller leaves out of its line.
 */
#include "app/status_estimate.h"

#include "calendar/date_calc.h"
#include "core/texts.h"
#include "usage/period_estimate.h"
#include "usage/usage_file.h"

namespace nettal {

QString StatusEstimatePart(const StatusSnapshot& status, const QString& file, const QDateTime& now)
{
    UsageFile usage;
    QString error, note;
    if (!ReadUsageFile(file, usage, error, note, UsageKeep::NewestRecord))
        return QString();
    const BillingRule rule = BillingRuleOf(usage.resetEnabled, usage.resetCode, usage.resetLast);
    if (!rule.followsReset || !rule.lastReset || rule.code == MiddleOfDay || rule.code == EndOfDay)
        return QString();
    PeriodLocator locator(PeriodKind::Billing, rule);
    const PeriodSpan span = locator.spanOf(now.date());
    // The totals count from the last reset: they are the period's only while it began it.
    const std::optional<Fixed64> both = Fixed64::checkedSum(status.rcvdTotal, status.sentTotal);
    // With a last reset on 1 April and a monthly period, a date in May gives a span from 1 May:
    // the totals then reach back too far and no estimate is made.
    if (span.first != *rule.lastReset || !both)
        return QString();
    const PeriodEstimate e = EstimatePeriod(span, *both, status.durationTotal, now, status.transferLimit);
    const QString last = e.last.toString(Qt::ISODate);
    QString left;
    // Relies on EstimatePeriod setting the daily budget whenever it sets the remaining bytes.
    if (e.remainingBytes)
        left =
            StatusText::tr("%1 left, %2 a day").arg(StatusBytes(*e.remainingBytes), StatusBytes(*e.dailyBudgetBytes));
    // Without an estimate the remainder stands alone, and without both nothing is said.
    if (!e.bytes)
        return left.isEmpty() ? QString() : StatusText::tr("%1 until %2").arg(left, last);
    const QString estimate = StatusText::tr("estimated %1 by %2").arg(StatusBytes(*e.bytes), last);
    return left.isEmpty() ? estimate : estimate + QStringLiteral(" (%1)").arg(left);
}

} // namespace nettal
