#include "usage/period_report.h"

#include "core/texts.h"
#include "usage/json_writer.h"

namespace nettal {

PeriodReport BuildPeriodReport(const UsageFile& usage, PeriodKind kind, const QDateTime& now, const QLocale& locale)
{
    PeriodReport report;
    report.kind = kind;
    report.file = usage.path;
    report.generated = now;
    report.billing = BillingRuleOf(usage.resetEnabled, usage.resetCode, usage.resetLast);
    report.billingCode = report.billing.code;
    report.transferLimit = usage.transferLimit;
    report.includesJournal = usage.fromJournal;
    PeriodLocator locator(kind, report.billing);
    GroupedUsage grouped = GroupByPeriod(usage.samples, locator, locale, now.date());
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
    for (const PeriodTotals& row : report.rows)
        report.labels << (row.span ? locator.label(*row.span) : NoDateLabel());
    return report;
}

QByteArray PeriodReportJson(const PeriodReport& report)
{
    JsonWriter json;
    json.beginObject()
        .value("format", QStringLiteral("nettal-report"))
        .value("version", qint64{ReportFormatVersion})
        .value("file", report.file)
        .value("generated", report.generated.toOffsetFromUtc(report.generated.offsetFromUtc()).toString(Qt::ISODate))
        .value("period", PeriodKindName(report.kind))
        .value("includesUnsavedTotals", report.includesJournal)
        .value("transferLimitBytes", report.transferLimit)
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
        json.endObject();
    }
    json.endArray().endObject();
    return json.text();
}

} // namespace nettal
