#pragma once

// The usage of a settings file totalled by one kind of period, and its JSON form (a
// documented, versioned shape: docs/schema/nettal-report-2.schema.json).

#include "usage/period_estimate.h"
#include "usage/period_totals.h"
#include "usage/usage_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>

namespace nettal {

inline constexpr int ReportFormatVersion = 2;

// Which periods a report gives.
struct ReportSelection {
    std::optional<QDate> from; // only the records of these days, the periods clipped to them
    std::optional<QDate> to;
    int last = 0; // > 0: only the newest periods, this many
    int top = 0; // > 0: only the periods with the most transfer, this many, largest first
    bool operator==(const ReportSelection&) const = default;
};

struct PeriodReport {
    PeriodKind kind = PeriodKind::Month;
    QString file;
    QDateTime generated;
    std::uint8_t billingCode = 8;
    BillingRule billing;
    std::optional<Fixed64> transferLimit;
    bool includesJournal = false;
    ReportSelection selection;
    QList<PeriodTotals> rows; // newest first, "(no date)" last; with `top` largest first
    QStringList labels; // one per row
    // Of the current row, when it is there and covers its whole period.
    std::optional<PeriodEstimate> estimate;
    QString error; // set: the records give no totals (one line naming the file and the record); no rows
};

PeriodReport BuildPeriodReport(const UsageFile& usage, PeriodKind kind, const QDateTime& now, const QLocale& locale,
                               const ReportSelection& selection = {});
// The same with the samples handed over by `samples` in place of those `usage` holds.
PeriodReport BuildPeriodReport(const UsageFile& usage, const SampleFeed& samples, PeriodKind kind, const QDateTime& now,
                               const QLocale& locale, const ReportSelection& selection = {});

// The estimate of a row: the report's for its current row, none for the others.
std::optional<PeriodEstimate> EstimateOfRow(const PeriodReport& report, const PeriodTotals& row);

QByteArray PeriodReportJson(const PeriodReport& report);

} // namespace nettal
