/*
 * Renders a finished PeriodReport in two forms that share the number helpers: a padded, translated
 * table for reading, and CSV with fixed, untranslated headings. Both walk report.rows by index and
 * take the label from report.labels at the same index, so labels must be at least as long as rows.
 * A share or estimate that is absent becomes an empty cell.
 */
#include "app/report_output.h"

#include "core/texts.h"
#include "format/value_format.h"
#include "ui/history/csv_export.h"

#include <QCoreApplication>

namespace nettal {

namespace {

// The C locale keeps the numbers the same whatever the user's language, in the table as well as in
// the CSV.
QString Plain(Fixed64 value) { return value.toText(QLocale::c()); }

QString ShareText(const PeriodReport& report, const PeriodTotals& row)
{
    const std::optional<double> share = row.current ? LimitShare(row, report.transferLimit) : std::nullopt;
    return share ? QString::number(*share * 100, 'f', 1) : QString();
}

QString PlainOrEmpty(const std::optional<Fixed64>& value) { return value ? Plain(*value) : QString(); }

} // namespace

QByteArray PeriodReportText(const PeriodReport& report)
{
    // Both values go into one arg() call, so a "%1" inside the file name is not taken for a
    // placeholder.
    QString text = ReportText::tr("Usage by %1 of %2").arg(PeriodKindTitle(report.kind).toLower(), report.file);
    if (report.includesJournal)
        text += ReportText::tr(", with the totals not yet saved");
    text += QLatin1Char('\n');
    const QStringList heads{ReportText::tr("Period"), ReportText::tr("Received"),    ReportText::tr("Sent"),
                            ReportText::tr("Both"),   ReportText::tr("Online time"), ReportText::tr("Records"),
                            ReportText::tr("Limit"),  ReportText::tr("Estimated")};
    // A negative width aligns left, a positive one right: 42 in a column of 8 gets six blanks
    // before it. A longer cell is not cut but pushes the rest of its line to the right. The
    // entries pair with heads by index, so a new column needs a width here too.
    const int widths[] = {-23, 15, 15, 15, 16, 8, 8, 15};
    auto line = [&](const QStringList& cells) {
        QString out;
        for (qsizetype i = 0; i < cells.size(); ++i)
            out += (i ? QStringLiteral("  ") : QString()) + QStringLiteral("%1").arg(cells.at(i), widths[i]);
        // Padding would leave blanks at the end of a line whose last cells are empty, as when a
        // row has no share and no estimate.
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        text += out + QLatin1Char('\n');
    };
    line(heads);
    for (qsizetype i = 0; i < report.rows.size(); ++i) {
        const PeriodTotals& row = report.rows.at(i);
        const QString share = ShareText(report, row);
        // An estimate can exist without a byte count, hence the second test through PlainOrEmpty
        // below.
        const std::optional<PeriodEstimate> estimate = EstimateOfRow(report, row);
        line({report.labels.at(i) + (row.current ? QStringLiteral(" *") : QString()), Plain(row.rcvd), Plain(row.sent),
              Plain(row.both()), FinaliseTime(row.duration), QString::number(row.records),
              share.isEmpty() ? QString() : share + QLatin1Char('%'),
              estimate ? PlainOrEmpty(estimate->bytes) : QString()});
    }
    if (report.transferLimit)
        text += ReportText::tr("* current period; Limit: its share of the transfer limit of %1 bytes\n")
                    .arg(Plain(*report.transferLimit));
    else
        text += ReportText::tr("* current period\n");
    const std::optional<PeriodEstimate>& e = report.estimate;
    if (e && e->bytes)
        text += ReportText::tr("Estimated: what the current period comes to at its end at the rate since it began\n");
    // dailyBudgetBytes is read without a test of its own, so whoever fills the estimate must set
    // it together with remainingBytes.
    if (e && e->remainingBytes)
        text += ReportText::tr("Left of the transfer limit in the current period: %1 bytes, %2 bytes a day until %3\n")
                    .arg(Plain(*e->remainingBytes), Plain(*e->dailyBudgetBytes), e->last.toString(Qt::ISODate));
    return text.toLocal8Bit();
}

QByteArray PeriodReportCsv(const PeriodReport& report)
{
    // The order here must match the cells of CsvDataLine below, as nothing but position ties them
    // together.
    QByteArray out = CsvHeaderLine({QStringLiteral("Period"), QStringLiteral("Start"), QStringLiteral("End"),
                                    QStringLiteral("Bytes rcvd"), QStringLiteral("Bytes sent"),
                                    QStringLiteral("Bytes total"), QStringLiteral("Duration"),
                                    QStringLiteral("Records"), QStringLiteral("Current"), QStringLiteral("Limit %"),
                                    QStringLiteral("Bytes estimated"), QStringLiteral("Duration estimated"),
                                    QStringLiteral("Bytes left"), QStringLiteral("Bytes per day")});
    for (qsizetype i = 0; i < report.rows.size(); ++i) {
        const PeriodTotals& row = report.rows.at(i);
        // A row without an estimate gets an empty one, so the four estimate cells stay blank and
        // the column count holds.
        const PeriodEstimate e = EstimateOfRow(report, row).value_or(PeriodEstimate{});
        out +=
            CsvDataLine({FormulaSafe(report.labels.at(i)), row.span ? row.span->first.toString(Qt::ISODate) : QString(),
                         row.span ? row.span->last.toString(Qt::ISODate) : QString(), Plain(row.rcvd), Plain(row.sent),
                         Plain(row.both()), FinaliseTime(row.duration), QString::number(row.records),
                         row.current ? QStringLiteral("1") : QStringLiteral("0"), ShareText(report, row),
                         PlainOrEmpty(e.bytes), e.durationMs ? FinaliseTime(*e.durationMs) : QString(),
                         PlainOrEmpty(e.remainingBytes), PlainOrEmpty(e.dailyBudgetBytes)});
    }
    return out;
}

} // namespace nettal
