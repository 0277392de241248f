#pragma once

// Which period a calendar date lies in. Billing periods run from one boundary of the
// periodic reset to the next, as the reset's period code (enDateCalc) defines them.

#include "usage/period_kind.h"

#include <QDate>

#include <cstdint>

namespace nettal {

// A period: its first and its last day, both included.
struct PeriodSpan {
    QDate first;
    QDate last;
    bool contains(const QDate& date) const { return first <= date && date <= last; }
    bool operator==(const PeriodSpan&) const = default;
};

// The reset period code that defines the billing periods: the configured one when the
// periodic reset is on, otherwise calendar months.
std::uint8_t BillingPeriodCode(bool resetEnabled, std::uint8_t resetCode);

class PeriodLocator {
public:
    explicit PeriodLocator(PeriodKind kind, std::uint8_t billingCode = 8);

    PeriodKind kind() const { return kind_; }
    // The period holding a valid date.
    PeriodSpan spanOf(const QDate& date);
    // The short name of a period: 2024-03-05, 2024-W10, 2024-03, 2024; a billing period by
    // its first and last day.
    QString label(const PeriodSpan& span) const;

private:
    PeriodSpan billingSpanOf(const QDate& date) const;
    QDate nextBoundary(const QDate& boundary) const;

    PeriodKind kind_;
    std::uint8_t billingCode_;
    // The records of a file come in order: most dates fall in the period found last.
    PeriodSpan last_;
};

} // namespace nettal
