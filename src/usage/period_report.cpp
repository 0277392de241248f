/*
 * Turns the samples of a settings file into a report of totals per period, and a finished report
 * into JSON. Both public builders end in one function, which has the samples grouped, names each
 * row, takes the estimate, clips the spans to the asked range and last of all picks the newest or
 * largest rows. Damaged or overflowing records give a report with an error text and no rows.
 */
#include "usage/period_report.h"

#include "core/texts.h"
#include "usage/json_writer.h"

#include <algorithm>

namespace nettal {

namespace {

// The newest `last` or the largest `top` of the dated rows.
void SelectRows(PeriodReport& report)
{
    // With neither number set the list stays as it is, undated row included. Once one is set, only
    // rows with a span are candidates, so the undated row drops out; `top` wins when both are set.
    const ReportSelection& chosen = report.selection;
    if (chosen.last <= 0 && chosen.top <= 0)
        return;
    QList<qsizetype> order;
    for (qsizetype i = 0; i < report.rows.size(); ++i)
        if (report.rows.at(i).span)
            order.append(i);
    if (chosen.top > 0)
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return report.rows.at(a).both() > report.rows.at(b).both(); // ties: newer first, as they stand
        });
    // The smaller of the two sizes keeps resize from growing the list: with 3 dated rows and last
    // = 12 it stays at 3, while 9 added zero indexes would repeat row 0.
    order.resize(std::min<qsizetype>(order.size(), chosen.top > 0 ? chosen.top : chosen.last));
    QList<PeriodTotals> rows;
    QStringList labels;
    for (const qsizetype i : order) {
        rows.append(report.rows.at(i));
        labels.append(report.labels.at(i));
    }
    report.rows = std::move(rows);
    report.labels = std::move(labels);
}

PeriodReport BuildReport(const UsageFile& usage, const SampleFeed& samples, const RecordDateReader::Names* names,
                         PeriodKind kind, const QDateTime& now, const QLocale& locale, const ReportSelection& selection)
{
    // The fields from the settings are filled before the grouping, so a report that ends in an
    // error still tells its file, period kind and billing rule.
    PeriodReport report;
    report.selection = selection;
    report.kind = kind;
    report.file = usage.path;
    report.generated = now;
    report.billing = BillingRuleOf(usage.resetEnabled, usage.resetCode, usage.resetLast);
    report.billingCode = report.billing.code;
    report.transferLimit = usage.transferLimit;
    report.includesJournal = usage.fromJournal;
    PeriodLocator locator(kind, report.billing);
    std::optional<PeriodSpan> range;
    // A missing end is opened wide: from = 2024-03-10 alone gives 2024-03-10 to 9999-12-31. With
    // neither end, range stays unset and undated records are kept.
    if (selection.from || selection.to)
        range = PeriodSpan{selection.from.value_or(QDate(1, 1, 1)), selection.to.value_or(QDate(9999, 12, 31))};
    GroupedUsage grouped = GroupByPeriod(samples, locator, locale, now.date(), range, names);
    if (const std::optional<GroupingFault>& fault = grouped.fault) {
        report.error = !fault->damage.isEmpty()
            ? DamagedRecordText(usage.path, fault->record, fault->name, fault->damage)
            : UsageText::tr("%1: the totals of %2 exceed the largest value at record %3 (%4)")
                  .arg(usage.path, fault->span ? locator.label(*fault->span) : NoDateLabel())
                  .arg(fault->record)
                  .arg(fault->name);
        return report;
    }
    report.rows = std::move(grouped.rows);
    // Labels are made before the clipping: with a range from 2024-03-10 the March row is still
    // named 2024-03, though its span then starts on the 10th. The estimate compares only the start
    // of the range, because a current row exists only when the range holds today, so its end cuts
    // off no day before today.
    for (PeriodTotals& row : report.rows) {
        report.labels << (row.span ? locator.label(*row.span) : NoDateLabel());
        if (!row.span)
            continue;
        // The estimate goes by the whole period; a period the range cuts into has none.
        if (row.current && (!range || range->first <= row.span->first))
            report.estimate = EstimatePeriod(*row.span, row.both(), row.duration, now, report.transferLimit);
        if (range)
            row.span = PeriodSpan{std::max(row.span->first, range->first), std::min(row.span->last, range->last)};
    }
    SelectRows(report);
    return report;
}

} // namespace

PeriodReport BuildPeriodReport(const UsageFile& usage, PeriodKind kind, const QDateTime& now, const QLocale& locale,
                               const ReportSelection& selection)
{
    // The records read again give the names gathered at the first reading: they are not read a third time.
    return BuildReport(usage, UsageFileFeed(usage), usage.newestOnly ? &usage.recordNames : nullptr, kind, now, locale,
                       selection);
}

// The reset settings, limit and journal flag still come from `usage`. No names are passed, so the
// feed is called twice and has to give the same samples both times.
PeriodReport BuildPeriodReport(const UsageFile& usage, const SampleFeed& samples, PeriodKind kind, const QDateTime& now,
                               const QLocale& locale, const ReportSelection& selection)
{
    return BuildReport(usage, samples, nullptr, kind, now, locale, selection);
}

std::optional<PeriodEstimate> EstimateOfRow(const PeriodReport& report, const PeriodTotals& row)
{
    return row.current ? report.estimate : std::nullopt;
}

QByteArray PeriodReportJson(const PeriodReport& report)
{
    JsonWriter json;
    // The time is turned into a fixed offset from UTC because Qt's ISO text of a plain local time
    // carries no offset; this way it ends in one such as +02:00.
    json.beginObject()
        .value("format", QStringLiteral("nettal-report"))
        .value("version", qint64{ReportFormatVersion})
        .value("file", report.file)
        .value("generated", report.generated.toOffsetFromUtc(report.generated.offsetFromUtc()).toString(Qt::ISODate))
        .value("period", PeriodKindName(report.kind))
        .value("includesUnsavedTotals", report.includesJournal)
        .value("transferLimitBytes", report.transferLimit)
        .value("from",
               report.selection.from ? std::optional<QString>(report.selection.from->toString(Qt::ISODate))
                                     : std::nullopt)
        .value("to",
               report.selection.to ? std::optional<QString>(report.selection.to->toString(Qt::ISODate)) : std::nullopt)
        .value("order", report.selection.top > 0 ? QStringLiteral("largest") : QStringLiteral("newest"))
        .beginArray("periods");
    for (qsizetype i = 0; i < report.rows.size(); ++i) {
        const PeriodTotals& row = report.rows.at(i);
        const std::optional<double> share = row.current ? LimitShare(row, report.transferLimit) : std::nullopt;
        json.beginObject()
            .value("label", report.labels.at(i))
            .value("start", row.span ? std::optional<QString>(row.span->first.toString(Qt::ISODate)) : std::nullopt)
            .value("end", row.span ? std::optional<QString>(row.span->last.toString(Qt::ISODate)) : std::nullopt)
            .value("receivedBytes", std::optional<Fixed64>(row.rcvd))
            .value("sentBytes", std::optional<Fixed64>(row.sent))
            .value("totalBytes", std::optional<Fixed64>(row.both()))
            .value("durationMs", std::optional<Fixed64>(row.duration))
            .value("records", qint64{row.records})
            .value("current", row.current);
        if (share)
            json.value("limitShare", *share);
        else
            json.null("limitShare");
        const std::optional<PeriodEstimate> estimate = EstimateOfRow(report, row);
        // A row without an estimate writes the same four keys from a default PeriodEstimate, so
        // the set of keys doesn't change from row to row.
        const PeriodEstimate none;
        const PeriodEstimate& e = estimate ? *estimate : none;
        json.value("estimatedBytes", e.bytes)
            .value("estimatedDurationMs", e.durationMs)
            .value("remainingBytes", e.remainingBytes)
            .value("dailyBudgetBytes", e.dailyBudgetBytes)
            .endObject();
    }
    json.endArray().endObject();
    return json.text();
}

} // namespace nettal
