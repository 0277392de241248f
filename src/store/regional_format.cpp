/*
 * Writes moments as text and reads them back, using the locale's own short date and long time
 * patterns after adjusting them so that they can be reversed. Writers and readers take their
 * patterns from the same two functions, RegionalShortDateFormat and RegionalLongTimeFormat, which
 * is what makes the text readable again; a change to either affects both directions and the names
 * of stored records. Readers try the written form first, then looser ones, and return nullopt when
 * none fits.
 */
#include "store/regional_format.h"

namespace nettal {

namespace {

// Rewrites the runs of one pattern letter outside quoted literals.
template <class Rewrite>
QString RewriteRuns(const QString& format, QChar letter, Rewrite rewrite)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        // The quote is copied and flips the state. A doubled quote, which stands for a literal
        // one, flips it twice and so changes nothing.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (quoted || c != letter) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < format.size() && format[i + run] == letter)
            ++run;
        // The whole run is replaced by one result: for the letter y, "dd.MM.yy" calls rewrite(2),
        // and an answer of "yyyy" gives "dd.MM.yyyy".
        out += rewrite(run);
        i += run;
    }
    return out;
}

QString WithoutBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

std::optional<QDateTime> Parse(const QString& text, const QString& format, const QLocale& locale)
{
    const QDateTime moment = locale.toDateTime(text, format);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

// A date written with a two-digit year, as a Windows short date gives it, read with the
// window Windows uses: 30 to 99 are 1930 to 1999, 00 to 29 are 2000 to 2029.
std::optional<QDateTime> ParseTwoDigitYear(const QString& text, const QString& format, const QLocale& locale)
{
    const QString twoDigits = RewriteRuns(format, QLatin1Char('y'), [](qsizetype) { return QStringLiteral("yy"); });
    std::optional<QDateTime> moment = Parse(text, twoDigits, locale);
    // Qt reads two digits as 19xx, so 05 arrives as 1905 and becomes 2005, and 29 becomes 2029,
    // while 30 stays 1930.
    if (moment && moment->date().year() < 1930)
        moment = moment->addYears(100);
    return moment;
}

} // namespace

QString RegionalShortDateFormat(const QLocale& locale)
{
    // Two-digit years would read back in the wrong century.
    return RewriteRuns(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('y'),
                       [](qsizetype) { return QStringLiteral("yyyy"); });
}

QString RegionalLongTimeFormat(const QLocale& locale)
{
    // The time-zone name does not read back; drop it with the brackets and blanks around it.
    QString format =
        RewriteRuns(locale.timeFormat(QLocale::LongFormat), QLatin1Char('t'), [](qsizetype) { return QString(); });
    // Once the zone letter is gone, "HH:mm:ss (t)" has become "HH:mm:ss ()"; removing the empty
    // pair and trimming leaves "HH:mm:ss".
    format.replace(QStringLiteral("()"), QString());
    format.replace(QStringLiteral("[]"), QString());
    return format.trimmed();
}

QString DateTimeToText(const QDateTime& moment, const QLocale& locale)
{
    QString text = locale.toString(moment.date(), RegionalShortDateFormat(locale));
    const QTime time = moment.time();
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text += QLatin1Char(' ') + locale.toString(time, RegionalLongTimeFormat(locale));
    return text;
}

std::optional<QDateTime> TextToDateTime(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    const QString dateFormat = RegionalShortDateFormat(locale);
    // This attempt and the next match the two shapes DateTimeToText writes, with and without a
    // time; the two-digit years are tried only when both fail.
    if (auto moment = Parse(trimmed, dateFormat + QLatin1Char(' ') + RegionalLongTimeFormat(locale), locale))
        return moment;
    const QDate date = locale.toDate(trimmed, dateFormat);
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    if (auto moment =
            ParseTwoDigitYear(trimmed, dateFormat + QLatin1Char(' ') + RegionalLongTimeFormat(locale), locale))
        return moment;
    return ParseTwoDigitYear(trimmed, dateFormat, locale);
}

QString RecordSectionName(const QDateTime& moment, const QLocale& locale)
{
    // Unlike DateTimeToText, the time is written even at midnight, so the bar always has a part on
    // both sides. With day-first patterns a name looks like "05/03/2024|14:07:09".
    return locale.toString(moment.date(), RegionalShortDateFormat(locale)).trimmed() + QLatin1Char('|')
        + locale.toString(moment.time(), RegionalLongTimeFormat(locale)).trimmed();
}

std::optional<QDateTime> RecordSectionMoment(const QString& name, const QLocale& locale)
{
    const qsizetype bar = name.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return std::nullopt;
    const QString dateFormat = RegionalShortDateFormat(locale);
    const QString timeFormat = RegionalLongTimeFormat(locale);
    // Each side is trimmed on its own, so "05/03/2024 | 14:07:09" reads like the name without
    // blanks round the bar.
    const QString text = name.left(bar).trimmed() + QLatin1Char('|') + name.mid(bar + 1).trimmed();
    if (auto moment = Parse(text, dateFormat + QLatin1Char('|') + timeFormat, locale))
        return moment;
    if (auto moment = ParseTwoDigitYear(text, dateFormat + QLatin1Char('|') + timeFormat, locale))
        return moment;
    // Names written with every blank removed (as some tools do) read as well.
    return Parse(WithoutBlanks(text), WithoutBlanks(dateFormat + QLatin1Char('|') + timeFormat), locale);
}

} // namespace nettal
