#include "usage/period_totals.h"

#include "core/texts.h"
#include "store/regional_format.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <limits>
#include <utility>

namespace nettal {

namespace {

// A short date format of numbers, month names and separators (d, dd, M, MM, MMM, MMMM, yy,
// yyyy) read without
// the locale's date parser, which asks the time-zone data at every call: a file of many
// records has thousands of dates. Nullopt when the format or the text does not fit; the
// caller then asks the locale.
std::optional<QDate> NumericDate(QStringView text, const QString& format, const QLocale& locale)
{
    int day = -1, month = -1, year = -1;
    qsizetype at = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted || (c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y'))) {
            if (c.isLetter() && !quoted)
                return std::nullopt; // a name of a day or month, an era: the locale's work
            if (at >= text.size() || text[at] != c)
                return std::nullopt;
            ++at;
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        i += run;
        if (c == QLatin1Char('M') && (run == 3 || run == 4)) {
            // The month's name as the locale writes it (the C locale's "d MMM yyyy").
            const QLocale::FormatType type = run == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
            qsizetype best = 0;
            for (int m = 1; m <= 12; ++m) {
                const QString name = locale.monthName(m, type);
                if (name.size() > best && text.sliced(at).startsWith(name)) {
                    best = name.size();
                    month = m;
                }
            }
            if (best == 0)
                return std::nullopt;
            at += best;
            continue;
        }
        if ((c != QLatin1Char('y') && run > 2) || (c == QLatin1Char('y') && run != 2 && run != 4))
            return std::nullopt;
        const qsizetype most = c == QLatin1Char('y') ? 4 : 2;
        int value = 0;
        qsizetype digits = 0;
        while (digits < most && at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
            value = value * 10 + (text[at].unicode() - '0');
            ++at;
            ++digits;
        }
        if (digits == 0)
            return std::nullopt;
        if (c == QLatin1Char('y')) {
            // Two digits as a Windows short date writes them: 30 to 99 are 1930 to 1999.
            if (digits == 2)
                value += value >= 30 ? 1900 : 2000;
            else if (digits != 4)
                return std::nullopt;
            year = value;
        } else {
            (c == QLatin1Char('d') ? day : month) = value;
        }
    }
    if (at != text.size() || day < 0 || month < 0 || year < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDate> DateOfPart(const QString& datePart, const QString& format, const QLocale& locale)
{
    if (datePart.isEmpty())
        return std::nullopt;
    if (const std::optional<QDate> date = NumericDate(datePart, format, locale))
        return date;
    const std::optional<QDateTime> moment = TextToDateTime(datePart, locale);
    if (!moment || !moment->date().isValid())
        return std::nullopt;
    return moment->date();
}

} // namespace

std::optional<QDate> UsageDate(const QString& sectionName, const QLocale& locale)
{
    const qsizetype bar = sectionName.indexOf(QLatin1Char('|'));
    return DateOfPart((bar < 0 ? sectionName : sectionName.left(bar)).trimmed(), RegionalShortDateFormat(locale),
                      locale);
}

std::optional<QDate> UsageDateReader::operator()(const QString& sectionName)
{
    const qsizetype bar = sectionName.indexOf(QLatin1Char('|'));
    const QStringView datePart = QStringView(sectionName).left(bar < 0 ? sectionName.size() : bar);
    if (haveLast_ && datePart == lastText_)
        return lastDate_;
    lastText_ = datePart.toString();
    if (format_.isEmpty())
        format_ = RegionalShortDateFormat(locale_);
    lastDate_ = DateOfPart(lastText_.trimmed(), format_, locale_);
    haveLast_ = true;
    return lastDate_;
}

UsageSample CountedSince(const UsageSample* previous, const UsageSample& sample)
{
    if (!previous || sample.afterReset || sample.sent < previous->sent || sample.rcvd < previous->rcvd
        || sample.duration < previous->duration)
        return sample;
    return {sample.name, sample.sent - previous->sent, sample.rcvd - previous->rcvd,
            sample.duration - previous->duration, false};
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

GroupedUsage GroupByPeriod(const QList<UsageSample>& samples, PeriodLocator& locator, const QLocale& locale,
                           const QDate& today)
{
    QHash<QDate, qsizetype> rowOfFirstDay;
    GroupedUsage grouped;
    QList<PeriodTotals>& rows = grouped.rows;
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
    for (qsizetype k = 0; k < samples.size(); ++k) {
        const UsageSample& sample = samples.at(k);
        if (QString damage = SampleDamage(sample); !damage.isEmpty()) {
            grouped.fault = GroupingFault{k + 1, sample.name, damage, std::nullopt};
            break;
        }
        const UsageSample counted = CountedSince(previous, sample);
        previous = &sample;
        const std::optional<QDate> date = dateOf(sample.name);
        PeriodTotals& row = date ? rowFor(locator.spanOf(*date)) : undated;
        const std::optional<Fixed64> rcvd = Fixed64::checkedSum(row.rcvd, counted.rcvd);
        const std::optional<Fixed64> sent = Fixed64::checkedSum(row.sent, counted.sent);
        const std::optional<Fixed64> duration = Fixed64::checkedSum(row.duration, counted.duration);
        if (!rcvd || !sent || !duration || !Fixed64::checkedSum(*rcvd, *sent)) {
            grouped.fault = GroupingFault{k + 1, sample.name, QString(), row.span};
            break;
        }
        row.rcvd = *rcvd;
        row.sent = *sent;
        row.duration = *duration;
        ++row.records;
    }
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
    return UsageSample{RecordSectionName(now, locale), sent, rcvd, duration, false};
}

std::optional<double> LimitShare(const PeriodTotals& totals, std::optional<Fixed64> transferLimit)
{
    if (!transferLimit || *transferLimit <= Fixed64())
        return std::nullopt;
    return totals.both().toDouble() / transferLimit->toDouble();
}

QString NoDateLabel() { return QCoreApplication::translate("PeriodTotals", "(no date)"); }

} // namespace nettal
