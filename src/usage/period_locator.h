#pragma once

// Which period a calendar date lies in. Billing periods are those of the periodic reset: the
// reset runs on the first day after a boundary of its period code (enDateCalc), so a billing
// period runs from that day to the next boundary, and the one that holds the last reset from
// the day it really ran (a late reset) to the boundary after it. With the reset off they are
// calendar months.

#include "usage/period_kind.h"

#include <QDate>

#include <cstdint>
#include <optional>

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

// How billing periods are cut.
struct BillingRule {
    std::uint8_t code = 8;
    // The periods of a running reset: from the day after a boundary to the next boundary.
    // Otherwise from a boundary to the day before the next one (calendar months for code 8).
    bool followsReset = false;
    std::optional<QDate> lastReset; // the day the reset last ran; only with followsReset
};

// The billing rule of a file's settings: its reset's periods when the reset is on,
// calendar months otherwise.
BillingRule BillingRuleOf(bool resetEnabled, std::uint8_t resetCode, std::optional<QDate> lastReset);

class PeriodLocator {
public:
    explicit PeriodLocator(PeriodKind kind, std::uint8_t billingCode = 8);
    PeriodLocator(PeriodKind kind, const BillingRule& billing);

    PeriodKind kind() const { return kind_; }
    // The period holding a valid date.
    PeriodSpan spanOf(const QDate& date);
    // The short name of a period: 2024-03-05, 2024-W10, 2024-03, 2024; a billing period by
    // its first and last day.
    QString label(const PeriodSpan& span) const;

private:
    PeriodSpan billingSpanOf(const QDate& date) const;
    PeriodSpan boundarySpanOf(const QDate& date) const; // from a boundary to the day before the next
    PeriodSpan resetSpanOf(const QDate& date) const; // from the day after a boundary to the next
    QDate nextBoundary(const QDate& boundary) const;

    PeriodKind kind_;
    std::uint8_t billingCode_;
    bool followsReset_ = false;
    std::optional<QDate> lastReset_;
    // The records of a file come in order: most dates fall in the period found last.
    PeriodSpan last_;
};

} // namespace nettal
