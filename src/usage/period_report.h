#pragma once

// The usage of a settings file totalled by one kind of period, and its JSON form (a
// documented, versioned shape: docs/schema/nettal-report-1.schema.json).

#include "usage/period_totals.h"
#include "usage/usage_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>

namespace nettal {

inline constexpr int ReportFormatVersion = 1;

struct PeriodReport {
    PeriodKind kind = PeriodKind::Month;
    QString file;
    QDateTime generated;
    std::uint8_t billingCode = 8;
    BillingRule billing;
    std::optional<Fixed64> transferLimit;
    bool includesJournal = false;
    QList<PeriodTotals> rows; // newest first, "(no date)" last
    QStringList labels; // one per row
    QString error; // set: the records give no totals (one line naming the file and the record); no rows
};

PeriodReport BuildPeriodReport(const UsageFile& usage, PeriodKind kind, const QDateTime& now, const QLocale& locale);

QByteArray PeriodReportJson(const PeriodReport& report);

} // namespace nettal
