#include "usage/period_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace nettal {

PeriodReport BuildPeriodReport(const UsageFile& usage, PeriodKind kind, const QDateTime& now, const QLocale& locale)
{
    PeriodReport report;
    report.kind = kind;
    report.file = usage.path;
    report.generated = now;
    report.billingCode = BillingPeriodCode(usage.resetEnabled, usage.resetCode);
    report.transferLimit = usage.transferLimit;
    report.includesJournal = usage.fromJournal;
    PeriodLocator locator(kind, report.billingCode);
    report.rows = GroupByPeriod(usage.samples, locator, locale, now.date());
    for (const PeriodTotals& row : report.rows)
        report.labels << (row.span ? locator.label(*row.span) : NoDateLabel());
    return report;
}

QJsonValue JsonNumber(Fixed64 value)
{
    if (value.raw() % Fixed64::Scale == 0)
        return QJsonValue(static_cast<qint64>(value.raw() / Fixed64::Scale));
    return QJsonValue(value.toDouble());
}

QByteArray PeriodReportJson(const PeriodReport& report)
{
    QJsonArray periods;
    for (qsizetype i = 0; i < report.rows.size(); ++i) {
        const PeriodTotals& row = report.rows.at(i);
        QJsonObject period;
        period.insert(QStringLiteral("label"), report.labels.at(i));
        period.insert(QStringLiteral("start"),
                      row.span ? QJsonValue(row.span->first.toString(Qt::ISODate)) : QJsonValue());
        period.insert(QStringLiteral("end"),
                      row.span ? QJsonValue(row.span->last.toString(Qt::ISODate)) : QJsonValue());
        period.insert(QStringLiteral("receivedBytes"), JsonNumber(row.rcvd));
        period.insert(QStringLiteral("sentBytes"), JsonNumber(row.sent));
        period.insert(QStringLiteral("totalBytes"), JsonNumber(row.both()));
        period.insert(QStringLiteral("durationMs"), JsonNumber(row.duration));
        period.insert(QStringLiteral("records"), row.records);
        period.insert(QStringLiteral("current"), row.current);
        const std::optional<double> share = row.current ? LimitShare(row, report.transferLimit) : std::nullopt;
        period.insert(QStringLiteral("limitShare"), share ? QJsonValue(*share) : QJsonValue());
        periods.append(period);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), QStringLiteral("nettal-report"));
    root.insert(QStringLiteral("version"), ReportFormatVersion);
    root.insert(QStringLiteral("file"), report.file);
    root.insert(QStringLiteral("generated"),
                report.generated.toOffsetFromUtc(report.generated.offsetFromUtc()).toString(Qt::ISODateWithMs));
    root.insert(QStringLiteral("period"), PeriodKindName(report.kind));
    root.insert(QStringLiteral("includesUnsavedTotals"), report.includesJournal);
    root.insert(QStringLiteral("transferLimitBytes"),
                report.transferLimit ? JsonNumber(*report.transferLimit) : QJsonValue());
    root.insert(QStringLiteral("periods"), periods);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace nettal
