/*
 * Turns running totals into totals per period. Each sample is checked, reduced to what it counted
 * since the one before, dated, and added to the row of its period; the first one that is damaged
 * or makes a total overflow ends the work. Samples must come in the order they were recorded, as
 * each is measured against its predecessor. Unless names are given, an earlier pass over the feed
 * gathers them for judging the date formats.
 */
#include "usage/period_totals.h"

#include "core/texts.h"
#include "store/regional_format.h"
#include "usage/record_date_reader.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <limits>
#include <utility>

namespace nettal {

namespace {

// A name that may refer into a file's SampleNames, as a text of its own: the fault outlives them.
QString OwnCopy(const QString& name) { return QString(name.constData(), name.size()); }

} // namespace

std::optional<QDate> UsageDate(const QString& sectionName, const QLocale& locale)
{
    // The formats are ranked by this one name, so an ambiguous day and month falls to the earlier
    // of the formats that fit; in a file the other names help to decide.
    return RecordDateReader::forNames({sectionName}, locale)(sectionName);
}

// One falling value is enough to count the whole sample: after Sent 100 and Rcvd 500, a sample
// with Sent 120 and Rcvd 30 counts 120 and 30, not 20 and -470. With no fall, Sent 100 then 150
// counts 50.
UsageSample CountedSince(const UsageSample* previous, const UsageSample& sample)
{
    if (!previous || sample.afterReset || sample.sent < previous->sent || sample.rcvd < previous->rcvd
        || sample.duration < previous->duration)
        return sample;
    return {sample.name,
            sample.sent - previous->sent,
            sample.rcvd - previous->rcvd,
            sample.duration - previous->duration,
            false,
            sample.date};
}

QString SampleDamage(const UsageSample& sample)
{
    const std::pair<const char*, Fixed64> values[] = {
        {"Sent", sample.sent}, {"Rcvd", sample.rcvd}, {"Duration", sample.duration}};
    for (const auto& [key, value] : values)
        if (value < Fixed64())
            return UsageText::tr("%1 is negative: %2").arg(QLatin1String(key), value.toText(QLocale::c()));
    // Every report shows the sum; a record whose sum does not fit is no total of a real line.
    if (!Fixed64::checkedSum(sample.sent, sample.rcvd))
        return UsageText::tr("Sent plus Rcvd exceed the largest total, %1 bytes")
            .arg(QString::number(std::numeric_limits<std::int64_t>::max() / Fixed64::Scale));
    return QString();
}

SampleFeed FeedOf(const QList<UsageSample>& samples)
{
    return [&samples](const SampleVisitor& take) {
        for (const UsageSample& sample : samples)
            if (!take(sample))
                return;
    };
}

GroupedUsage GroupByPeriod(const QList<UsageSample>& samples, PeriodLocator& locator, const QLocale& locale,
                           const QDate& today, const std::optional<PeriodSpan>& range)
{
    return GroupByPeriod(FeedOf(samples), locator, locale, today, range);
}

GroupedUsage GroupByPeriod(const SampleFeed& samples, PeriodLocator& locator, const QLocale& locale, const QDate& today,
                           const std::optional<PeriodSpan>& range, const RecordDateReader::Names* names)
{
    // Rows are found again by index, because appending to the list may move them. For the same
    // reason the reference rowFor returns holds only until the next row is added.
    QHash<QDate, qsizetype> rowOfFirstDay;
    GroupedUsage grouped;
    QList<PeriodTotals>& rows = grouped.rows;
    PeriodTotals undated;
    RecordDateReader::Names gathered;
    if (!names)
        samples([&](const UsageSample& sample) {
            if (!sample.date)
                gathered.add(sample.name);
            return true;
        });
    RecordDateReader dateOf = RecordDateReader::forGathered(names ? *names : gathered, locale);
    auto rowFor = [&](const PeriodSpan& span) -> PeriodTotals& {
        const auto found = rowOfFirstDay.constFind(span.first);
        if (found != rowOfFirstDay.cend())
            return rows[*found];
        rowOfFirstDay.insert(span.first, rows.size());
        rows.append(PeriodTotals{span, {}, {}, {}, 0, false});
        return rows.last();
    };
    if (today.isValid() && (!range || range->contains(today)))
        rowFor(locator.spanOf(today)).current = true;
    // Only the totals of the sample before: its name is the feed's.
    std::optional<UsageSample> previous;
    qsizetype k = 0;
    samples([&](const UsageSample& sample) {
        ++k;
        if (QString damage = SampleDamage(sample); !damage.isEmpty()) {
            grouped.fault = GroupingFault{k, OwnCopy(sample.name), damage, std::nullopt};
            return false;
        }
        const UsageSample counted = CountedSince(previous ? &*previous : nullptr, sample);
        // Set before the range test, so records outside the range still serve as the base: with
        // Sent 900 on the last day before it and 1000 on its first day, 100 is counted, not 1000.
        previous = UsageSample{QString(), sample.sent, sample.rcvd, sample.duration};
        const std::optional<QDate> date = sample.date ? sample.date : dateOf(sample.name);
        if (range && !(date && range->contains(*date)))
            return true;
        PeriodTotals& row = date ? rowFor(locator.spanOf(*date)) : undated;
        // The sums are made aside and stored only when all of them fit, so a fault leaves the row
        // as it was. Received plus sent is tested too, which keeps both() from overflowing later.
        const std::optional<Fixed64> rcvd = Fixed64::checkedSum(row.rcvd, counted.rcvd);
        const std::optional<Fixed64> sent = Fixed64::checkedSum(row.sent, counted.sent);
        const std::optional<Fixed64> duration = Fixed64::checkedSum(row.duration, counted.duration);
        if (!rcvd || !sent || !duration || !Fixed64::checkedSum(*rcvd, *sent)) {
            grouped.fault = GroupingFault{k, OwnCopy(sample.name), QString(), row.span};
            return false;
        }
        row.rcvd = *rcvd;
        row.sent = *sent;
        row.duration = *duration;
        ++row.records;
        return true;
    });
    // The indexes in rowOfFirstDay are stale once the rows are sorted, so no row may be looked up
    // after this.
    std::sort(rows.begin(), rows.end(),
              [](const PeriodTotals& a, const PeriodTotals& b) { return a.span->first > b.span->first; });
    if (undated.records > 0)
        rows.append(undated);
    return grouped;
}

std::optional<UsageSample> RunningSample(const QList<UsageSample>& samples, Fixed64 sent, Fixed64 rcvd,
                                         Fixed64 duration, const QDateTime& now, const QLocale& locale)
{
    if (!samples.isEmpty()) {
        const UsageSample& newest = samples.last();
        if (newest.sent == sent && newest.rcvd == rcvd && newest.duration == duration)
            return std::nullopt;
    } else if (sent + rcvd <= Fixed64() && duration <= Fixed64()) {
        return std::nullopt;
    }
    // The date is set so that the grouping needn't read it back from the name. afterReset can stay
    // false: CountedSince takes totals below the newest record's as a reset by itself.
    return UsageSample{RecordSectionName(now, locale), sent, rcvd, duration, false, now.date()};
}

std::optional<double> LimitShare(const PeriodTotals& totals, std::optional<Fixed64> transferLimit)
{
    // A limit of zero or less counts as none, which also avoids dividing by zero. The share isn't
    // capped: 150 used of 100 gives 1.5.
    if (!transferLimit || *transferLimit <= Fixed64())
        return std::nullopt;
    return totals.both().toDouble() / transferLimit->toDouble();
}

QString NoDateLabel() { return QCoreApplication::translate("PeriodTotals", "(no date)"); }

} // namespace nettal
