#include "usage/period_locator.h"

#include "calendar/date_calc.h"

namespace nettal {

std::uint8_t BillingPeriodCode(bool resetEnabled, std::uint8_t resetCode)
{
    return resetEnabled && resetCode <= EndOfYear ? resetCode : static_cast<std::uint8_t>(EndOfMonth);
}

BillingRule BillingRuleOf(bool resetEnabled, std::uint8_t resetCode, std::optional<QDate> lastReset)
{
    BillingRule rule;
    rule.code = BillingPeriodCode(resetEnabled, resetCode);
    rule.followsReset = resetEnabled && rule.code == resetCode;
    if (rule.followsReset && lastReset && lastReset->isValid())
        rule.lastReset = lastReset;
    return rule;
}

PeriodLocator::PeriodLocator(PeriodKind kind, std::uint8_t billingCode)
    : kind_(kind), billingCode_(billingCode <= EndOfYear ? billingCode : static_cast<std::uint8_t>(EndOfMonth))
{
}

PeriodLocator::PeriodLocator(PeriodKind kind, const BillingRule& billing) : PeriodLocator(kind, billing.code)
{
    followsReset_ = billing.followsReset && billing.code == billingCode_;
    if (followsReset_)
        lastReset_ = billing.lastReset;
}

PeriodSpan PeriodLocator::spanOf(const QDate& date)
{
    if (last_.first.isValid() && last_.contains(date))
        return last_;
    PeriodSpan span{date, date};
    switch (kind_) {
    case PeriodKind::Day: break;
    case PeriodKind::Week: // ISO 8601 weeks, Monday to Sunday
        span.first = date.addDays(1 - date.dayOfWeek());
        span.last = span.first.addDays(6);
        break;
    case PeriodKind::Month:
        span.first = QDate(date.year(), date.month(), 1);
        span.last = QDate(date.year(), date.month(), date.daysInMonth());
        break;
    case PeriodKind::Year:
        span.first = QDate(date.year(), 1, 1);
        span.last = QDate(date.year(), 12, 31);
        break;
    case PeriodKind::Billing: span = billingSpanOf(date); break;
    }
    last_ = span;
    return span;
}

QDate PeriodLocator::nextBoundary(const QDate& boundary) const
{
    // The middle-of-period rules give the boundary itself for a date on it; the next one
    // then follows from the day after.
    std::optional<QDate> next = DateCalc(billingCode_, boundary);
    if (next && *next <= boundary)
        next = DateCalc(billingCode_, boundary.addDays(1));
    return next && *next > boundary ? *next : QDate();
}

PeriodSpan PeriodLocator::billingSpanOf(const QDate& date) const
{
    // The day periods reset at a time of day; by dates they are days.
    if (billingCode_ == MiddleOfDay || billingCode_ == EndOfDay)
        return {date, date};
    if (!followsReset_)
        return boundarySpanOf(date);
    if (!lastReset_)
        return resetSpanOf(date);
    // The period of the last reset runs from the day it ran to the boundary after it.
    const QDate reset = *lastReset_;
    const std::optional<QDate> end = DateCalc(billingCode_, reset);
    const QDate last = end && *end >= reset ? *end : reset;
    if (reset <= date && date <= last)
        return {reset, last};
    if (date > last)
        return resetSpanOf(date); // its boundary is one of the rule's, so the periods join
    // A reset later than due: the period before it lasted until the day before.
    const QDate due = resetSpanOf(reset).first;
    if (due < reset) {
        const PeriodSpan overdue{resetSpanOf(due.addDays(-1)).first, reset.addDays(-1)};
        if (date >= overdue.first)
            return overdue;
    }
    return resetSpanOf(date);
}

PeriodSpan PeriodLocator::resetSpanOf(const QDate& date) const
{
    // The reset runs on the day after a boundary (it is due once the boundary has passed).
    const PeriodSpan before = boundarySpanOf(date.addDays(-1));
    return {before.first.addDays(1), before.last.addDays(1)};
}

PeriodSpan PeriodLocator::boundarySpanOf(const QDate& date) const
{
    // No period is longer than a year: the first boundary after a day a year and a day back
    // lies on or before the date, and the following ones lead up to it.
    QDate boundary = nextBoundary(date.addYears(-1).addDays(-1));
    if (!boundary.isValid() || boundary > date)
        return {date, date};
    for (;;) {
        const QDate next = nextBoundary(boundary);
        if (!next.isValid())
            return {boundary, date};
        if (next > date)
            return {boundary, next.addDays(-1)};
        boundary = next;
    }
}

QString PeriodLocator::label(const PeriodSpan& span) const
{
    switch (kind_) {
    case PeriodKind::Day: return span.first.toString(Qt::ISODate);
    case PeriodKind::Week: {
        int weekYear = 0;
        const int week = span.first.weekNumber(&weekYear);
        return QStringLiteral("%1-W%2").arg(weekYear).arg(week, 2, 10, QLatin1Char('0'));
    }
    case PeriodKind::Month: return span.first.toString(QStringLiteral("yyyy-MM"));
    case PeriodKind::Year: return QString::number(span.first.year());
    case PeriodKind::Billing: break;
    }
    return span.first.toString(Qt::ISODate) + QLatin1Char('/') + span.last.toString(Qt::ISODate);
}

} // namespace nettal
