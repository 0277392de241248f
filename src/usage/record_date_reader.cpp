#include "usage/record_date_reader.h"

#include "store/regional_format.h"

#include <algorithm>

namespace nettal {

namespace {

// A short date format of numbers, month names and separators (d, dd, M, MM, MMM, MMMM, yy,
// yyyy) read without the locale's date parser, which asks the time-zone data at every call:
// a file of many records has thousands of dates. Day and month take one or two digits, the
// year two or four, whatever the run's length. Nullopt when the format or the text does not
// fit.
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
                return std::nullopt; // a name of a day, an era: the locale's work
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

// The format with each run of d, y and a numeric M folded to one letter: "dd/MM/yyyy" and
// "d/M/yyyy" read the same texts.
QString Shape(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        qsizetype run = 1;
        if (!quoted && (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')))
            while (i + run < format.size() && format[i + run] == c)
                ++run;
        out += c == QLatin1Char('M') && run > 2 ? QString(run, c) : QString(c);
        i += run;
    }
    return out;
}

bool IsNumericDayMonth(const QString& shape)
{
    return shape.contains(QLatin1Char('d')) && shape.contains(QLatin1Char('M'))
        && !shape.contains(QStringLiteral("MMM"));
}

// d and M exchanged outside quoted literals.
QString Swapped(const QString& text)
{
    QString out = text;
    bool quoted = false;
    for (QChar& c : out) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('d'))
            c = QLatin1Char('M');
        else if (!quoted && c == QLatin1Char('M'))
            c = QLatin1Char('d');
    }
    return out;
}

// Whether every letter of the format is one NumericDate reads.
bool ReadsWithoutTheLocale(const QString& format)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c.isLetter() && c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y'))
            return false;
    }
    return true;
}

qsizetype BlanksIn(const QString& format) { return std::count(format.begin(), format.end(), QLatin1Char(' ')); }

} // namespace

QStringView RecordDatePart(QStringView sectionName)
{
    const qsizetype bar = sectionName.indexOf(QLatin1Char('|'));
    return sectionName.left(bar < 0 ? sectionName.size() : bar).trimmed();
}

void RecordDateReader::Names::add(QStringView sectionName)
{
    const QStringView part = RecordDatePart(sectionName);
    if (!runs_.isEmpty() && runs_.last().text == part)
        ++runs_.last().records;
    else
        runs_.append({part.toString(), 1});
}

RecordDateReader::RecordDateReader(const QLocale& reportLocale)
{
    auto add = [this](const QString& format, const QLocale& names, bool askLocale) {
        const QString shape = Shape(format);
        const bool namesMonths = shape.contains(QStringLiteral("MMM"));
        for (const Candidate& c : std::as_const(candidates_))
            if (c.shape == shape && (!namesMonths || c.names.monthName(1) == names.monthName(1)))
                return;
        candidates_.append({format, names, shape, askLocale});
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString own = RegionalShortDateFormat(reportLocale);
    // The report's own format first; then those of the locales the program is used with, and
    // the C locale's (a cron job's); the order breaks ties.
    add(own, reportLocale, !ReadsWithoutTheLocale(own));
    add(RegionalShortDateFormat(english), english, false);
    add(RegionalShortDateFormat(german), german, false);
    add(RegionalShortDateFormat(QLocale::c()), QLocale::c(), false);
    add(QStringLiteral("yyyy-MM-dd"), QLocale::c(), false);
    // Day and month the other way round: "3/8/2024" is 3 August in Britain.
    for (const QLocale& l : {reportLocale, english, german}) {
        const QString format = RegionalShortDateFormat(l);
        if (IsNumericDayMonth(Shape(format)))
            add(Swapped(format), l, false);
    }
    for (qsizetype i = 0; i < candidates_.size(); ++i)
        ranked_.append(i);
}

RecordDateReader RecordDateReader::forNames(const QStringList& names, const QLocale& reportLocale)
{
    Names gathered;
    for (const QString& name : names)
        gathered.add(name);
    return forGathered(gathered, reportLocale);
}

RecordDateReader RecordDateReader::forGathered(const Names& names, const QLocale& reportLocale)
{
    RecordDateReader reader(reportLocale);
    const QList<Names::Run>& runs = names.runs_;
    struct Score {
        qsizetype index;
        qsizetype dated = 0;
        qsizetype inversions = 0;
    };
    QList<Score> scores;
    for (qsizetype i = 0; i < reader.candidates_.size(); ++i) {
        Score score{i};
        QDate previous;
        for (const Names::Run& run : runs) {
            const std::optional<QDate> date = reader.readWith(reader.candidates_.at(i), run.text);
            if (!date)
                continue;
            score.dated += run.records;
            // Records are appended as time goes on: a format that makes them go back in time
            // has day and month the wrong way round.
            if (previous.isValid() && *date < previous)
                ++score.inversions;
            previous = *date;
        }
        scores.append(score);
    }
    std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) {
        return a.dated != b.dated ? a.dated > b.dated : a.inversions < b.inversions;
    });
    // A file holds one order of day and month: the twin of a better format is not used.
    reader.ranked_.clear();
    for (const Score& score : std::as_const(scores)) {
        const QString& shape = reader.candidates_.at(score.index).shape;
        const bool twinAbove = std::any_of(reader.ranked_.cbegin(), reader.ranked_.cend(), [&](qsizetype r) {
            return IsNumericDayMonth(shape) && reader.candidates_.at(r).shape == Swapped(shape);
        });
        if (!twinAbove)
            reader.ranked_.append(score.index);
    }
    return reader;
}

std::optional<QDate> RecordDateReader::readWith(const Candidate& candidate, const QString& datePart)
{
    if (datePart.isEmpty())
        return std::nullopt;
    if (const std::optional<QDate> date = NumericDate(datePart, candidate.format, candidate.names))
        return date;
    if (!candidate.askLocale)
        return std::nullopt;
    const auto known = localeMemo_.constFind(datePart);
    if (known != localeMemo_.cend())
        return *known;
    const std::optional<QDateTime> moment = TextToDateTime(datePart, candidate.names);
    const std::optional<QDate> date =
        moment && moment->date().isValid() ? std::optional<QDate>(moment->date()) : std::nullopt;
    localeMemo_.insert(datePart, date);
    return date;
}

std::optional<QDate> RecordDateReader::read(const QString& datePart)
{
    for (const qsizetype r : std::as_const(ranked_))
        if (const std::optional<QDate> date = readWith(candidates_.at(r), datePart))
            return date;
    return std::nullopt;
}

std::optional<QDate> RecordDateReader::operator()(QStringView sectionName)
{
    const QStringView part = RecordDatePart(sectionName);
    if (haveLast_ && part == lastText_)
        return lastDate_;
    lastText_ = part.toString();
    lastDate_ = read(lastText_);
    haveLast_ = true;
    return lastDate_;
}

std::optional<QDate> RecordDateReader::leadingDate(const QString& text, QString* rest)
{
    const QString trimmed = text.trimmed();
    for (const qsizetype r : std::as_const(ranked_)) {
        const Candidate& c = candidates_.at(r);
        // The date takes as many blanks as its format holds; the next one ends it.
        qsizetype end = -1;
        for (qsizetype blanks = BlanksIn(c.format); blanks >= 0; --blanks) {
            end = trimmed.indexOf(QLatin1Char(' '), end + 1);
            if (end < 0)
                break;
        }
        const QString part = end < 0 ? trimmed : trimmed.left(end);
        if (const std::optional<QDate> date = readWith(c, part)) {
            if (rest)
                *rest = end < 0 ? QString() : trimmed.mid(end + 1).trimmed();
            return date;
        }
    }
    return std::nullopt;
}

QStringList RecordDateReader::chosenFormats() const
{
    QStringList formats;
    for (const qsizetype r : ranked_)
        formats << candidates_.at(r).format;
    return formats;
}

} // namespace nettal
