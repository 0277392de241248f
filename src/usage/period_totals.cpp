#include "usage/period_totals.h"

#include "store/regional_format.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace nettal {

std::optional<QDate> UsageDate(const QString& sectionName, const QLocale& locale)
{
    const qsizetype bar = sectionName.indexOf(QLatin1Char('|'));
    const QString datePart = (bar < 0 ? sectionName : sectionName.left(bar)).trimmed();
    if (datePart.isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> moment = TextToDateTime(datePart, locale);
    if (!moment || !moment->date().isValid())
        return std::nullopt;
    return moment->date();
}

std::optional<QDate> UsageDateReader::operator()(const QString& sectionName)
{
    const qsizetype bar = sectionName.indexOf(QLatin1Char('|'));
    const QStringView datePart = QStringView(sectionName).left(bar < 0 ? sectionName.size() : bar);
    if (haveLast_ && datePart == lastText_)
        return lastDate_;
    lastText_ = datePart.toString();
    lastDate_ = UsageDate(lastText_, locale_);
    haveLast_ = true;
    return lastDate_;
}

UsageSample CountedSince(const UsageSample* previous, const UsageSample& sample)
{
    if (!previous || sample.sent < previous->sent || sample.rcvd < previous->rcvd
        || sample.duration < previous->duration)
        return sample;
    return {sample.name, sample.sent - previous->sent, sample.rcvd - previous->rcvd,
            sample.duration - previous->duration};
}

QList<PeriodTotals> GroupByPeriod(const QList<UsageSample>& samples, PeriodLocator& locator, const QLocale& locale,
                                  const QDate& today)
{
    QHash<QDate, qsizetype> rowOfFirstDay;
    QList<PeriodTotals> rows;
    PeriodTotals undated;
    UsageDateReader dateOf(locale);
    auto rowFor = [&](const PeriodSpan& span) -> PeriodTotals& {
        const auto found = rowOfFirstDay.constFind(span.first);
        if (found != rowOfFirstDay.cend())
            return rows[*found];
        rowOfFirstDay.insert(span.first, rows.size());
        rows.append(PeriodTotals{span, {}, {}, {}, 0, false});
        return rows.last();
    };
    if (today.isValid())
        rowFor(locator.spanOf(today)).current = true;
    const UsageSample* previous = nullptr;
    for (const UsageSample& sample : samples) {
        const UsageSample counted = CountedSince(previous, sample);
        previous = &sample;
        const std::optional<QDate> date = dateOf(sample.name);
        PeriodTotals& row = date ? rowFor(locator.spanOf(*date)) : undated;
        row.rcvd += counted.rcvd;
        row.sent += counted.sent;
        row.duration += counted.duration;
        ++row.records;
    }
    std::sort(rows.begin(), rows.end(),
              [](const PeriodTotals& a, const PeriodTotals& b) { return a.span->first > b.span->first; });
    if (undated.records > 0)
        rows.append(undated);
    return rows;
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
    return UsageSample{RecordSectionName(now, locale), sent, rcvd, duration};
}

std::optional<double> LimitShare(const PeriodTotals& totals, std::optional<Fixed64> transferLimit)
{
    if (!transferLimit || *transferLimit <= Fixed64())
        return std::nullopt;
    return totals.both().toDouble() / transferLimit->toDouble();
}

QString NoDateLabel() { return QCoreApplication::translate("PeriodTotals", "(no date)"); }

} // namespace nettal
