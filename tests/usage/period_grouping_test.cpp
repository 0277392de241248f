// The totals per period against a model that finds each record's period on its own, on
// generated record files that cross month, year and daylight-saving changes and leap days,
// with resets of the totals and records without a readable date.

#include "calendar/date_calc.h"
#include "platform/platform.h"
#include "store/crash_journal.h"
#include "support/platform/watchdog_child.h"
#include "store/profile_file.h"
#include "usage/period_report.h"
#include "usage/record_date_reader.h"
#include "usage/usage_file.h"

#include "support/store/berlin_time_fixture.h"
#include "usage_records.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <utility>

namespace nettal::test {
namespace {

// Where the period of `date` begins, worked out without the calendar module: the latest
// anchor on or before the date.
QDate ModelPeriodStart(PeriodKind kind, int billingCode, const QDate& date)
{
    // Steps back 0 to 6 days to the given weekday. For Wednesday 13 March 2024 and weekday 4 the
    // remainder is 6, which gives Thursday 7 March. The extra + 7 and second % 7 keep the
    // remainder from being negative for dates before the known Monday, as % keeps the sign in C++.
    auto lastWeekday = [&](int weekday) { // 1 Monday ... 7 Sunday
        const qint64 knownMonday = QDate(2000, 1, 3).toJulianDay();
        const qint64 since = date.toJulianDay() - (knownMonday + weekday - 1);
        return QDate::fromJulianDay(date.toJulianDay() - ((since % 7) + 7) % 7);
    };
    // Returns the latest of the given month and day pairs that is not after the date.
    auto lastAnchor = [&](std::initializer_list<std::pair<int, int>> monthDays) {
        QDate best;
        // The year before is needed for dates ahead of the year's first anchor: with anchors on
        // the 16th of February, May, August and November, 10 February 2024 belongs to 16 November
        // 2023. Starting a year back also ensures that some anchor is found.
        for (int year = date.year() - 1; year <= date.year(); ++year)
            for (const auto& [month, day] : monthDays) {
                const QDate anchor(year, month, day);
                if (anchor <= date && (!best.isValid() || anchor > best))
                    best = anchor;
            }
        return best;
    };
    // The four fixed kinds return here and do not look at billingCode; Billing goes on to the
    // second switch.
    switch (kind) {
    case PeriodKind::Day: return date;
    case PeriodKind::Week: return lastWeekday(1);
    case PeriodKind::Month: return QDate(date.year(), date.month(), 1);
    case PeriodKind::Year: return QDate(date.year(), 1, 1);
    case PeriodKind::Billing: break;
    }
    switch (billingCode) {
    case MiddleOfDay:
    case EndOfDay: return date;
    case MiddleOfWeek: return lastWeekday(4);
    case EndOfWeek: return lastWeekday(1);
    // Before the 16th the period began on the 16th of the month before: 15 March goes to 1 March,
    // 1 February and then 16 February. In January the same steps lead into December of the year
    // before.
    case MiddleOfMonth:
        return date.day() >= 16 ? QDate(date.year(), date.month(), 16)
                                : QDate(date.year(), date.month(), 1).addMonths(-1).addDays(15);
    case MiddleOfQuarter: return lastAnchor({{2, 16}, {5, 16}, {8, 16}, {11, 16}});
    case EndOfQuarter: return lastAnchor({{1, 1}, {4, 1}, {7, 1}, {10, 1}});
    case MiddleOfHalfYear: return lastAnchor({{4, 1}, {10, 1}});
    case EndOfHalfYear: return lastAnchor({{1, 1}, {7, 1}});
    case MiddleOfYear: return lastAnchor({{7, 1}});
    case EndOfYear: return lastAnchor({{1, 1}});
    // EndOfMonth has no case of its own and lands here, as does a code not listed above: both mean
    // calendar months.
    default: return QDate(date.year(), date.month(), 1);
    }
}

// Where a billing period begins while the periodic reset runs: the reset is due once a
// boundary has passed, so periods begin the day after one; the last reset began its period on
// the day it ran, and one that ran late stretched the period before it up to the day before.
QDate ModelResetPeriodStart(int code, const QDate& date, const QDate& lastReset)
{
    // The calendar period moved one day later. For the end of the month, 1 March 2024 looks up 29
    // February, gets 1 February and returns 2 February, so 1 March still belongs to the period
    // that started on 2 February.
    auto dueStart = [&](const QDate& d) {
        return ModelPeriodStart(PeriodKind::Billing, code, d.addDays(-1)).addDays(1);
    };
    // A late reset cuts its period short at the front. With the last reset on 5 February, 1 March
    // has the due start 2 February and yields 5 February; 2 March starts a period of its own, as
    // its due start is later than the reset.
    if (date >= lastReset)
        return std::max(dueStart(date), lastReset);
    // The day on which the last reset should have run; it equals lastReset when the reset was on
    // time.
    const QDate due = dueStart(lastReset);
    // Joins the days between the due day and the late reset to the period before. With a reset due
    // on 2 February but run on the 5th, dates from 2 January to 4 February all begin on 2 January.
    // Without this, 2 to 4 February would form a period of their own.
    if (due < lastReset && date >= dueStart(due.addDays(-1)))
        return dueStart(due.addDays(-1));
    // Dates before the stretched period, and those before a reset that ran on time, follow the
    // plain schedule.
    return dueStart(date);
}

// Sums in plain integers, kept apart from the Fixed64 arithmetic under test and converted when the
// two are compared.
struct ModelTotals {
    std::int64_t sent = 0, rcvd = 0, duration = 0;
    int records = 0;
};

// Records every few hours from December 2023 to early 2025, and the moments that matter
// forced in: leap day, the changes to and from summer time in Europe (02:30 does not exist
// on 31 March 2024 and exists twice on 27 October 2024), the new year, the 16th.
QList<GeneratedRecord> GenerateRecords(quint32 seed, const QLocale& locale)
{
    // The same seed gives the same records on each run, so a failure can be repeated from the seed
    // in the trace.
    QRandomGenerator random(seed);
    QList<std::pair<QDate, QTime>> moments;
    QDateTime wall(QDate(2023, 12, 20), QTime(8, 0), Qt::UTC); // wall-clock values only
    while (wall.date() < QDate(2025, 2, 10)) {
        moments.append({wall.date(), wall.time()});
        // A step lasts from one hour to just under 41, so some days hold several records and
        // others none. Because it is at least an hour, the loop reaches its end date.
        wall = wall.addSecs(3600 + random.bounded(40 * 3600));
    }
    const std::pair<QDate, QTime> forced[] = {
        {QDate(2024, 2, 28), QTime(23, 59, 59)},  {QDate(2024, 2, 29), QTime(0, 0, 0)},
        {QDate(2024, 2, 29), QTime(12, 0, 1)},    {QDate(2024, 3, 1), QTime(0, 0, 1)},
        {QDate(2024, 3, 15), QTime(23, 59, 58)},  {QDate(2024, 3, 16), QTime(0, 0, 2)},
        {QDate(2024, 3, 31), QTime(2, 30, 3)},    {QDate(2024, 10, 27), QTime(2, 30, 4)},
        {QDate(2024, 12, 31), QTime(23, 59, 57)}, {QDate(2025, 1, 1), QTime(0, 0, 5)},
    };
    for (const auto& f : forced)
        moments.append(f);
    // The forced moments were appended at the end and have to move to their place, as the running
    // totals build up in record order. std::unique drops equal neighbours alone, so it too depends
    // on the sort; a moment drawn twice would otherwise give two records the same name.
    std::sort(moments.begin(), moments.end());
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());

    QList<GeneratedRecord> records;
    RunningTotals totals;
    for (qsizetype i = 0; i < moments.size(); ++i) {
        GeneratedRecord r;
        // Draws 0 to 39, so about one record in twenty has no usable date, split between the two
        // forms below. The index in their names keeps them distinct.
        const int kind = random.bounded(40);
        if (kind == 0) {
            r.name = QStringLiteral("|%1").arg(i); // a record written without a date
        } else if (kind == 1) {
            r.name = QStringLiteral("31.02.2024 %1|10:00:00").arg(i); // no such date in any format
        } else {
            r.name = RecordName(moments[i].first, moments[i].second, locale);
            // Set for dated records alone. The model takes the date from here and does not parse
            // the name, so an error in reading names cannot hide in both results.
            r.date = moments[i].first;
        }
        // What this record counted by itself. The model adds up these values, while the code under
        // test has to recover them from the running totals set by totals.add.
        r.sent = random.bounded(5000);
        r.rcvd = random.bounded(50000);
        r.duration = random.bounded(3600000);
        // A reset now and then: the record then holds only what it counted.
        totals.add(r, random.bounded(25) == 0, random);
        records.append(r);
    }
    return records;
}

// Summer time as in Central Europe, so that the names above hold skipped and doubled times.
class PeriodGrouping : public BerlinTimeFixture {
protected:
    // Writes the records, and any extra settings lines, as a settings file and reads it back
    // through the code under test. The check is an EXPECT because a fatal assertion needs a
    // function returning void; on failure the caller gets whatever was read so far.
    UsageFile read(const QList<GeneratedRecord>& records, const QByteArray& extra = {})
    {
        writeIni(SettingsFileOf(records, extra));
        UsageFile usage;
        QString error, note;
        EXPECT_TRUE(ReadUsageFile(iniPath(), usage, error, note)) << qPrintable(error);
        return usage;
    }
};

// Files saved under en_US, de_DE and C, each reported under each of them (a cron job runs
// in the C locale): every record that has a date is dated.
TEST_F(PeriodGrouping, TotalsOfEveryPeriodKindMatchTheModelWhateverTheLocalesOfWritingAndReading)
{
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Germany), QLocale::c()};
    struct Choice {
        PeriodKind kind;
        int billingCode;
    };
    // The code given for the four fixed kinds plays no part in the model; the loop below adds each
    // billing code.
    std::vector<Choice> choices{
        {PeriodKind::Day, 8}, {PeriodKind::Week, 8}, {PeriodKind::Month, 8}, {PeriodKind::Year, 8}};
    // Counts from 0 up to EndOfYear, so a new code inside this range is tested as well, and the
    // model would treat it as calendar months until it gets a case.
    for (int code = 0; code <= EndOfYear; ++code)
        choices.push_back({PeriodKind::Billing, code});
    const QDate today(2030, 6, 1); // after every record: no running totals in any period
    for (const QLocale& writer : locales)
        for (const quint32 seed : {1u, 2u, 3u}) {
            const QList<GeneratedRecord> records = GenerateRecords(seed, writer);
            // Each file is read once and then grouped for each reading locale and choice, so the
            // grouping must leave the samples as they are.
            const UsageFile usage = read(records);
            // Records without a date count too: they are kept as samples and must not be dropped
            // while reading.
            ASSERT_EQ(usage.samples.size(), records.size());
            for (const QLocale& reader : locales)
                for (const Choice& choice : choices) {
                    SCOPED_TRACE(testing::Message() << "written under " << qPrintable(writer.name()) << ", read under "
                                                    << qPrintable(reader.name()) << ", seed " << seed << " kind "
                                                    << int(choice.kind) << " code " << choice.billingCode);
                    // Keyed by the first day of the period, so the map is in time order whatever
                    // order the records come in.
                    std::map<QDate, ModelTotals> model;
                    ModelTotals undated;
                    for (const GeneratedRecord& r : records) {
                        // Records without a date go into one separate sum and do not touch the
                        // map, where an entry would count as a period.
                        ModelTotals& t =
                            r.date ? model[ModelPeriodStart(choice.kind, choice.billingCode, *r.date)] : undated;
                        t.sent += r.sent;
                        t.rcvd += r.rcvd;
                        t.duration += r.duration;
                        ++t.records;
                    }
                    PeriodLocator locator(choice.kind, static_cast<std::uint8_t>(choice.billingCode));
                    const GroupedUsage grouped = GroupByPeriod(usage.samples, locator, reader, today);
                    ASSERT_FALSE(grouped.fault);
                    const QList<PeriodTotals>& rows = grouped.rows;
                    // One row for each period with records, one for the undated records if there
                    // are any, and one for the period of today.
                    ASSERT_EQ(rows.size(), qsizetype(model.size() + (undated.records ? 1 : 0) + 1)); // + today's
                    // The rows run from the newest period to the oldest, so the model is walked
                    // backwards alongside them.
                    auto expected = model.rbegin();
                    for (const PeriodTotals& row : rows) {
                        // Today's row has no partner in the model, so it must be skipped without
                        // moving the model's iterator.
                        if (row.current) {
                            EXPECT_EQ(row.records, 0);
                            continue;
                        }
                        // A row without a span is the one that gathers the undated records; it
                        // leaves the iterator alone too.
                        const bool isUndated = !row.span;
                        const ModelTotals& t = isUndated ? undated : expected->second;
                        if (!isUndated) {
                            ASSERT_NE(expected, model.rend());
                            EXPECT_EQ(row.span->first, expected->first);
                            // The period ends the day before the next one begins.
                            const QDate last = row.span->last;
                            // Together with the next check this pins the end from both sides. For
                            // a period from 16 February to 15 March, the 15th must still lead back
                            // to 16 February and the 16th must start anew, so an end one day early
                            // or late fails.
                            EXPECT_EQ(ModelPeriodStart(choice.kind, choice.billingCode, last), row.span->first);
                            EXPECT_EQ(ModelPeriodStart(choice.kind, choice.billingCode, last.addDays(1)),
                                      last.addDays(1));
                            ++expected;
                        } else {
                            EXPECT_EQ(&row, &rows.last()) << "the records without a date come last";
                        }
                        EXPECT_EQ(row.sent, Fixed64::fromInt(t.sent));
                        EXPECT_EQ(row.rcvd, Fixed64::fromInt(t.rcvd));
                        EXPECT_EQ(row.duration, Fixed64::fromInt(t.duration));
                        EXPECT_EQ(row.records, t.records);
                    }
                    // Reaching the end shows that each period of the model had its row and none
                    // was skipped.
                    EXPECT_EQ(expected, model.rend());
                }
        }
}

// --from and --to against the model: a random range per seed totals only the records dated
// in it, each period clipped to it; --last gives the newest periods, --top the largest.
TEST_F(PeriodGrouping, RangesTheNewestAndTheLargestPeriodsMatchTheModel)
{
    const QLocale& locale = platform().locale;
    const QDateTime now(QDate(2030, 6, 1), QTime(12, 0));
    for (const quint32 seed : {1u, 2u, 3u}) {
        const QList<GeneratedRecord> records = GenerateRecords(seed, locale);
        const UsageFile usage = read(records);
        // A generator of its own, so that drawing the range does not depend on how many numbers
        // the records used up.
        QRandomGenerator random(seed + 100);
        // The start falls between 15 December 2023 and 17 January 2025 and the end 0 to 119 days
        // later, so a range can be a single day and can run past the last record.
        const QDate from = QDate(2023, 12, 15).addDays(random.bounded(400));
        const QDate to = from.addDays(random.bounded(120));
        // Years are not among the kinds: the records touch three calendar years, fewer than the
        // five rows asserted for --top below.
        for (const PeriodKind kind : {PeriodKind::Day, PeriodKind::Week, PeriodKind::Month, PeriodKind::Billing}) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << " kind " << int(kind) << " from "
                         << qPrintable(from.toString(Qt::ISODate)) << " to " << qPrintable(to.toString(Qt::ISODate)));
            // Both models fill in one pass: inRange for the report with --from and --to, and all
            // for --last and --top, which look at the whole file.
            std::map<QDate, ModelTotals> inRange, all;
            for (const GeneratedRecord& r : records) {
                if (!r.date)
                    continue;
                // Adds the record to one or two sums. The second pointer is null for a date
                // outside the range, and inRange[...] is then not evaluated. That matters because
                // the lookup creates an entry, and an empty one would raise the number of rows
                // expected below. Pointers into a std::map stay valid while it grows.
                for (ModelTotals* t :
                     {&all[ModelPeriodStart(kind, EndOfMonth, *r.date)],
                      from <= *r.date && *r.date <= to ? &inRange[ModelPeriodStart(kind, EndOfMonth, *r.date)]
                                                       : nullptr})
                    if (t) {
                        t->sent += r.sent;
                        t->rcvd += r.rcvd;
                        ++t->records;
                    }
            }
            ReportSelection range;
            range.from = from;
            range.to = to;
            const PeriodReport ranged = BuildPeriodReport(usage, kind, now, locale, range);
            // No row is added for today here, since 1 June 2030 lies after the latest possible end
            // of the range.
            ASSERT_EQ(ranged.rows.size(), qsizetype(inRange.size()));
            auto expected = inRange.rbegin();
            for (const PeriodTotals& row : ranged.rows) {
                ASSERT_TRUE(row.span) << "no undated row in a range";
                // The period that --from cuts into starts at the cut: for months and a range from
                // 10 February, the row begins on the 10th and not on the 1st.
                EXPECT_EQ(row.span->first, std::max(expected->first, from));
                EXPECT_LE(row.span->last, to);
                EXPECT_EQ(row.sent, Fixed64::fromInt(expected->second.sent));
                EXPECT_EQ(row.rcvd, Fixed64::fromInt(expected->second.rcvd));
                EXPECT_EQ(row.records, expected->second.records);
                EXPECT_FALSE(row.current);
                ++expected;
            }

            // The newest three: today's (empty) and the two before it.
            ReportSelection newest;
            newest.last = 3;
            const PeriodReport last = BuildPeriodReport(usage, kind, now, locale, newest);
            ASSERT_EQ(last.rows.size(), 3);
            EXPECT_TRUE(last.rows[0].current);
            EXPECT_EQ(last.rows[1].span->first, std::next(all.rbegin(), 0)->first);
            EXPECT_EQ(last.rows[2].span->first, std::next(all.rbegin(), 1)->first);

            // The largest five, ties the newer first.
            std::vector<std::pair<QDate, std::int64_t>> sizes;
            // Collected from the newest period to the oldest. The stable sort below keeps this
            // order among equal sizes, which is what puts the newer one first in a tie.
            for (auto it = all.rbegin(); it != all.rend(); ++it)
                sizes.emplace_back(it->first, it->second.sent + it->second.rcvd);
            std::stable_sort(sizes.begin(), sizes.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            ReportSelection largest;
            largest.top = 5;
            const PeriodReport top = BuildPeriodReport(usage, kind, now, locale, largest);
            ASSERT_EQ(top.rows.size(), 5);
            for (qsizetype i = 0; i < 5; ++i) {
                EXPECT_EQ(top.rows[i].span->first, sizes[i].first) << i;
                EXPECT_EQ(top.rows[i].both(), Fixed64::fromInt(sizes[i].second)) << i;
                // Labels are matched to rows by index, so they have to be put in the new order
                // together with the rows.
                EXPECT_EQ(top.labels[i], PeriodLocator(kind).label(*top.rows[i].span));
            }
        }
    }
}

// A file whose days are all 12 or less reads both ways round; the order that keeps the
// records in time is the one they were written in.
TEST_F(PeriodGrouping, DayAndMonthThatCouldSwapAreReadInTheOrderTheRecordsWereSaved)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates), britain(QLocale::English, QLocale::UnitedKingdom),
        german(QLocale::German, QLocale::Germany), c = QLocale::c();
    struct Case {
        QLocale writer;
        QLocale reader;
        const char* chosen;
    };
    // In each case the reading locale differs from the writing one, and the format expected is
    // that of the writer.
    const Case cases[] = {{us, britain, "M/d/yyyy"}, {britain, us, "d/M/yyyy"}, {german, c, "dd.MM.yyyy"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << qPrintable(k.writer.name()) << " read under "
                                        << qPrintable(k.reader.name()));
        QStringList names;
        QList<QDate> dates;
        // Gives 42 dates in rising order. Written month first, 2, 7 and 11 January and 2 February
        // read the other way round as 1 February, 1 July, 1 November and 2 February, which jumps
        // back in time. That jump is what tells the two orders apart.
        for (int month = 0; month < 14; ++month)
            for (const int day : {2, 7, 11}) {
                dates << QDate(2024, 1, day).addMonths(month);
                names << RecordName(dates.last(), QTime(9, 30), k.writer);
            }
        // The reader sees the whole list of names before it reads one of them, as a single name
        // such as 1/2/2024 fits both orders.
        RecordDateReader reader = RecordDateReader::forNames(names, k.reader);
        EXPECT_EQ(reader.chosenFormats().value(0), QLatin1String(k.chosen));
        for (qsizetype i = 0; i < names.size(); ++i)
            EXPECT_EQ(reader(names[i]), dates[i]) << qPrintable(names[i]);
    }
    // One record gives no order: the report's own format decides.
    EXPECT_EQ(UsageDate(QStringLiteral("3/8/2024|13:00:00"), britain), QDate(2024, 8, 3));
    EXPECT_EQ(UsageDate(QStringLiteral("3/8/2024|1:00:00 PM"), us), QDate(2024, 3, 8));
    EXPECT_EQ(UsageDate(QStringLiteral("3/8/2024|1:00:00 PM"), c), QDate(2024, 3, 8));

    // A file saved under en_US, then de_DE, with a name of the C locale: every record dated.
    QStringList names;
    QList<QDate> dates;
    // The first 15 names, 20 May to 3 June, are in the US form and the next 15, 4 to 18 June, in
    // the German one. No single format covers the list, so the reader must choose for each name;
    // 6/1 to 6/3 could be swapped and need their neighbours to settle them.
    for (int i = 0; i < 30; ++i) {
        dates << QDate(2024, 5, 20).addDays(i);
        names << RecordName(dates.last(), QTime(18, 0), i < 15 ? us : german);
    }
    dates << QDate(2024, 6, 30);
    names << RecordName(dates.last(), QTime(18, 0), c);
    for (const QLocale& report : {us, german, c, britain}) {
        RecordDateReader reader = RecordDateReader::forNames(names, report);
        for (qsizetype i = 0; i < names.size(); ++i)
            EXPECT_EQ(reader(names[i]), dates[i]) << qPrintable(names[i]) << " under " << qPrintable(report.name());
    }
}

// Records every day, the totals reset as the monitor resets them (on the first record after
// the boundary has passed), the last reset a few days late: every billing row is a period of
// the reset, and the current one holds exactly the totals since the last reset.
TEST_F(PeriodGrouping, BillingRowsRunFromResetToResetAndTheCurrentOneHoldsTheTotalsSinceTheLast)
{
    const QLocale& locale = platform().locale;
    // The two daily codes are not in this list; a daily period with a running reset is checked
    // among the reset cases of the next test.
    for (const int code : {MiddleOfWeek, MiddleOfMonth, MiddleOfQuarter, MiddleOfHalfYear, MiddleOfYear, EndOfWeek,
                           EndOfMonth, EndOfQuarter, EndOfHalfYear, EndOfYear})
        for (const quint32 seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "code " << code << " seed " << seed);
            QRandomGenerator random(seed);
            QList<QDate> days;
            for (QDate d(2023, 12, 20); d < QDate(2025, 2, 10); d = d.addDays(1))
                days << d;
            // The reset days the monitor would take on a record a day.
            auto resetDays = [&](const QList<QDate>& on) {
                // The first day stands for a reset, so there is a date to work out the first
                // boundary from. A later day resets when it lies strictly after the boundary that
                // follows the last reset: for the end of the month and a reset on 2 February, 1
                // March does not reset and 2 March does. A gap in the days therefore delays the
                // reset to the next day present.
                QList<QDate> resets{on.first()};
                for (const QDate& d : on)
                    if (d > *DateCalc(static_cast<std::uint8_t>(code), resets.last()))
                        resets << d;
                return resets;
            };
            // No records on the last reset day and the two after it: that reset runs late.
            QList<QDate> due = resetDays(days);
            // Drops reset days too close to the end of the list: the due day plus four must still
            // exist, as the late reset needs the third day after it and one more.
            while (due.last().addDays(4) > days.last())
                due.removeLast();
            // With the due day and the two after it gone, the first day left is due plus three.
            days.removeIf([&](const QDate& d) { return d >= due.last() && d < due.last().addDays(3); });
            // The list ends on due plus four, so the last period holds two days and no further
            // reset follows the late one.
            days.removeIf([&](const QDate& d) { return d > due.last().addDays(4); });
            // Run again on the thinned list, which is where the last reset moves to its late day.
            // The earlier resets stay as they were, since their days were not touched.
            const QList<QDate> resets = resetDays(days);
            QList<GeneratedRecord> records;
            RunningTotals totals;
            for (const QDate& day : days) {
                GeneratedRecord r;
                r.date = day;
                r.name = RecordName(day, QTime(8 + random.bounded(14), random.bounded(60)), locale);
                // At least 1, so that no record is without bytes.
                r.sent = 1 + random.bounded(5000);
                r.rcvd = random.bounded(50000);
                r.duration = random.bounded(3600000);
                // On a reset day the totals start again with this record, so the record itself
                // already belongs to the new period.
                totals.add(r, resets.contains(day), random);
                records << r;
            }
            const QDate lastReset = resets.last();
            ASSERT_EQ(lastReset, due.last().addDays(3)) << "the last reset runs late";
            const UsageFile usage =
                read(records,
                     "TransferResetEnable=1\r\nTransferReset=" + QByteArray::number(code) + "\r\nTransferResetLast="
                         + locale.toString(lastReset, RegionalShortDateFormat(locale)).toLocal8Bit() + "\r\n");
            // The date was written in the locale's short form. Were it read back differently, the
            // report would use other periods than the model and the failures below would mislead.
            ASSERT_EQ(usage.resetLast, lastReset);
            std::map<QDate, ModelTotals> model;
            for (const GeneratedRecord& r : records) {
                ModelTotals& t = model[ModelResetPeriodStart(code, *r.date, lastReset)];
                t.sent += r.sent;
                t.rcvd += r.rcvd;
                t.duration += r.duration;
                ++t.records;
            }
            // On the last day with records and later than any of them, which end at 21:59. Today
            // thus falls in the period of the last reset, and no empty row is added to the count
            // below.
            const QDateTime now(days.last(), QTime(23, 30));
            const PeriodReport report = BuildPeriodReport(usage, PeriodKind::Billing, now, locale);
            ASSERT_TRUE(report.error.isEmpty()) << qPrintable(report.error);
            ASSERT_EQ(report.rows.size(), qsizetype(model.size()));
            auto expected = model.rbegin();
            for (const PeriodTotals& row : report.rows) {
                ASSERT_TRUE(row.span);
                EXPECT_EQ(row.span->first, expected->first);
                // Uses the reset model and not the calendar one, so the row before a late reset
                // must stretch up to the day before that reset.
                EXPECT_EQ(ModelResetPeriodStart(code, row.span->last.addDays(1), lastReset), row.span->last.addDays(1))
                    << "ends the day before the next period";
                EXPECT_EQ(row.sent, Fixed64::fromInt(expected->second.sent));
                EXPECT_EQ(row.rcvd, Fixed64::fromInt(expected->second.rcvd));
                EXPECT_EQ(row.duration, Fixed64::fromInt(expected->second.duration));
                EXPECT_EQ(row.records, expected->second.records);
                ++expected;
            }
            const PeriodTotals& current = report.rows.first();
            ASSERT_TRUE(current.current);
            EXPECT_EQ(current.span->first, lastReset);
            // The row is a sum over single records and the newest record holds the running total,
            // so the two agree if the split at the reset is right.
            EXPECT_EQ(current.sent, Fixed64::fromInt(records.last().totalSent));
            EXPECT_EQ(current.rcvd, Fixed64::fromInt(records.last().totalRcvd));
            EXPECT_EQ(current.duration, Fixed64::fromInt(records.last().totalDuration));
        }
}

// Checks single dates against spans and labels written out by hand, first for calendar periods and
// then for those of a running reset. The expected values do not come from the model, so they also
// catch an error the model might share with the code.
TEST_F(PeriodGrouping, SpansAndLabelsAtTheEdgesOfTheCalendar)
{
    struct Case {
        PeriodKind kind;
        int code;
        QDate date;
        QDate first;
        QDate last;
        const char* label;
    };
    // A week takes the year of its Thursday. That of 31 December 2024 is 2 January 2025, hence
    // 2025-W01; that of 3 January 2021 is 31 December 2020, hence 2020-W53.
    const Case cases[] = {
        {PeriodKind::Day, 8, QDate(2024, 2, 29), QDate(2024, 2, 29), QDate(2024, 2, 29), "2024-02-29"},
        {PeriodKind::Week, 8, QDate(2024, 12, 31), QDate(2024, 12, 30), QDate(2025, 1, 5), "2025-W01"},
        {PeriodKind::Week, 8, QDate(2021, 1, 3), QDate(2020, 12, 28), QDate(2021, 1, 3), "2020-W53"},
        {PeriodKind::Month, 8, QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29), "2024-02"},
        {PeriodKind::Year, 8, QDate(2024, 7, 1), QDate(2024, 1, 1), QDate(2024, 12, 31), "2024"},
        {PeriodKind::Billing, MiddleOfMonth, QDate(2024, 3, 15), QDate(2024, 2, 16), QDate(2024, 3, 15),
         "2024-02-16/2024-03-15"},
        {PeriodKind::Billing, MiddleOfMonth, QDate(2024, 3, 16), QDate(2024, 3, 16), QDate(2024, 4, 15),
         "2024-03-16/2024-04-15"},
        {PeriodKind::Billing, EndOfMonth, QDate(2024, 2, 29), QDate(2024, 2, 1), QDate(2024, 2, 29),
         "2024-02-01/2024-02-29"},
        {PeriodKind::Billing, MiddleOfQuarter, QDate(2024, 2, 16), QDate(2024, 2, 16), QDate(2024, 5, 15),
         "2024-02-16/2024-05-15"},
        {PeriodKind::Billing, MiddleOfYear, QDate(2024, 6, 30), QDate(2023, 7, 1), QDate(2024, 6, 30),
         "2023-07-01/2024-06-30"},
        {PeriodKind::Billing, MiddleOfWeek, QDate(2024, 3, 13), QDate(2024, 3, 7), QDate(2024, 3, 13),
         "2024-03-07/2024-03-13"},
        {PeriodKind::Billing, EndOfDay, QDate(2024, 3, 31), QDate(2024, 3, 31), QDate(2024, 3, 31),
         "2024-03-31/2024-03-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PeriodLocator locator(c.kind, static_cast<std::uint8_t>(c.code));
        const PeriodSpan span = locator.spanOf(c.date);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.last, c.last);
        // The label is built from the span, so the same text comes out whichever day of the period
        // was asked for.
        EXPECT_EQ(locator.label(span), QLatin1String(c.label));
    }
    // The periods of a running reset: from the day after a boundary to the next boundary; the
    // one of the last reset from its day (here late, on 5 February) and the one before up to then.
    struct ResetCase {
        int code;
        // Without a value the schedule alone sets the periods. A last reset on its due day, such
        // as 2 February for the end of the month, gives the same result as the schedule.
        std::optional<QDate> lastReset;
        QDate date;
        const char* label;
    };
    const ResetCase resetCases[] = {
        {EndOfMonth, std::nullopt, QDate(2024, 2, 10), "2024-02-02/2024-03-01"},
        {EndOfMonth, std::nullopt, QDate(2024, 3, 1), "2024-02-02/2024-03-01"},
        {EndOfMonth, std::nullopt, QDate(2024, 3, 2), "2024-03-02/2024-04-01"},
        {MiddleOfMonth, std::nullopt, QDate(2024, 3, 16), "2024-02-17/2024-03-16"},
        {MiddleOfWeek, std::nullopt, QDate(2024, 3, 14), "2024-03-08/2024-03-14"}, // Friday to Thursday
        {EndOfYear, std::nullopt, QDate(2024, 1, 1), "2023-01-02/2024-01-01"},
        {EndOfMonth, QDate(2024, 2, 2), QDate(2024, 2, 2), "2024-02-02/2024-03-01"},
        {EndOfMonth, QDate(2024, 2, 5), QDate(2024, 2, 5), "2024-02-05/2024-03-01"},
        {EndOfMonth, QDate(2024, 2, 5), QDate(2024, 3, 1), "2024-02-05/2024-03-01"},
        {EndOfMonth, QDate(2024, 2, 5), QDate(2024, 2, 4), "2024-01-02/2024-02-04"},
        {EndOfMonth, QDate(2024, 2, 5), QDate(2024, 1, 2), "2024-01-02/2024-02-04"},
        {EndOfMonth, QDate(2024, 2, 5), QDate(2024, 1, 1), "2023-12-02/2024-01-01"},
        {EndOfMonth, QDate(2024, 2, 5), QDate(2024, 3, 2), "2024-03-02/2024-04-01"},
        {EndOfDay, QDate(2024, 2, 5), QDate(2024, 2, 7), "2024-02-07/2024-02-07"},
    };
    for (const ResetCase& c : resetCases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << qPrintable(c.date.toString(Qt::ISODate)));
        PeriodLocator locator(PeriodKind::Billing, BillingRuleOf(true, static_cast<std::uint8_t>(c.code), c.lastReset));
        EXPECT_EQ(locator.label(locator.spanOf(c.date)), QLatin1String(c.label));
    }
    // With the reset switched off neither the code nor the date of the last reset has a say: 1
    // February 2024 falls in the plain calendar month, not in a period starting on the 16th or the
    // 5th.
    PeriodLocator calendar(PeriodKind::Billing, BillingRuleOf(false, MiddleOfMonth, QDate(2024, 2, 5)));
    EXPECT_EQ(calendar.label(calendar.spanOf(QDate(2024, 2, 1))), QLatin1String("2024-02-01/2024-02-29"));
    EXPECT_EQ(BillingPeriodCode(false, MiddleOfMonth), EndOfMonth) << "no reset: calendar months";
    EXPECT_EQ(BillingPeriodCode(true, MiddleOfMonth), MiddleOfMonth);
}

// Follows one file from March into April: first with nothing counted in the new month, then with
// the totals of a monitor still running.
TEST_F(PeriodGrouping, TheCurrentPeriodHoldsTheRunningTotalsAndItsShareOfTheLimit)
{
    const QLocale& locale = platform().locale;
    QList<GeneratedRecord> records;
    GeneratedRecord r;
    r.name = RecordName(QDate(2024, 3, 10), QTime(20, 0), locale);
    r.totalSent = r.sent = 100;
    r.totalRcvd = r.rcvd = 900;
    r.totalDuration = r.duration = 1000;
    records << r;
    // The record's totals equal its own counts, as it is the first one in the file, so March comes
    // to 100 + 900 = 1000 bytes.
    UsageFile usage = read(records, "TransferLimit=1\r\nTransferLimitValue=10000\r\n");
    ASSERT_TRUE(usage.transferLimit);
    const QDateTime now(QDate(2024, 4, 2), QTime(9, 30));

    // Nothing counted this month yet: the row is there, empty.
    PeriodReport report = BuildPeriodReport(usage, PeriodKind::Month, now, locale);
    ASSERT_EQ(report.rows.size(), 2);
    EXPECT_TRUE(report.rows[0].current);
    EXPECT_EQ(report.rows[0].records, 0);
    // An empty period has a share of zero, which differs from having no share at all: LimitShare
    // returns an optional, and the comparison needs it to hold a value.
    EXPECT_EQ(LimitShare(report.rows[0], usage.transferLimit), 0.0);

    // The run goes on past the record: its totals count in April.
    const auto running = RunningSample(usage.samples, Fixed64::fromInt(600), Fixed64::fromInt(2900),
                                       Fixed64::fromInt(5000), now, locale);
    ASSERT_TRUE(running);
    // Appended as the newest sample, so the last check of this test compares with these totals and
    // no longer with the March record.
    usage.samples << *running;
    report = BuildPeriodReport(usage, PeriodKind::Month, now, locale);
    EXPECT_EQ(report.labels[0], QStringLiteral("2024-04"));
    // The difference from the March record: 600 - 100 sent plus 2900 - 900 received makes 2500.
    // The duration is 5000 - 1000 = 4000, and 2500 of a limit of 10000 is the share of 0.25.
    EXPECT_EQ(report.rows[0].both(), Fixed64::fromInt(2500));
    EXPECT_EQ(report.rows[0].duration, Fixed64::fromInt(4000));
    EXPECT_DOUBLE_EQ(*LimitShare(report.rows[0], usage.transferLimit), 0.25);
    // The running totals contain March's bytes as well; those must stay in March and not be
    // counted again in April.
    EXPECT_EQ(report.rows[1].both(), Fixed64::fromInt(1000));

    // Totals that equal the newest record's add nothing.
    EXPECT_FALSE(RunningSample(usage.samples, Fixed64::fromInt(600), Fixed64::fromInt(2900), Fixed64::fromInt(5000),
                               now, locale));
}

// Goes through what the journal beside the settings file can add, when it is left out and with
// which note, and then through settings files that cannot be used. The cases run in order on the
// same paths, so each one has to put back what the one before changed.
TEST_F(PeriodGrouping, TheJournalAddsWhatARunDidNotSaveAndDamageIsReported)
{
    const QLocale& locale = platform().locale;
    QList<GeneratedRecord> records;
    GeneratedRecord r;
    r.name = RecordName(QDate(2024, 3, 10), QTime(20, 0), locale);
    r.totalSent = 100;
    r.totalRcvd = 900;
    r.totalDuration = 1000;
    records << r;
    writeIni(SettingsFileOf(records));
    // Builds an entry that continues the file's one record: its number and name match, and its
    // received and online totals are higher than the record's. Each case then alters one thing, so
    // that alone explains the outcome.
    auto entryOf = [&](const QDateTime& moment, std::int64_t sent) {
        JournalEntry e;
        e.file = iniPath();
        e.period = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
        e.baseRecord = 1;
        e.baseName = r.name;
        e.sent = Fixed64::fromInt(sent);
        e.rcvd = Fixed64::fromInt(1900);
        e.duration = Fixed64::fromInt(2000);
        e.moment = moment;
        e.writer = 1;
        return e;
    };
    auto journalOf = [&](const QDateTime& moment, std::int64_t sent) { return JournalText(entryOf(moment, sent)); };
    UsageFile usage;
    QString error, note;
    const QDateTime later(QDate(2024, 3, 11), QTime(8, 0));

    writeFile(JournalPathOf(iniPath()), journalOf(later, 300));
    ASSERT_TRUE(ReadUsageFile(iniPath(), usage, error, note));
    // The record from the file and one sample made from the journal.
    ASSERT_EQ(usage.samples.size(), 2);
    EXPECT_TRUE(usage.fromJournal);
    EXPECT_EQ(usage.samples[1].sent, Fixed64::fromInt(300));
    // The journal's sample takes its date from the moment in the entry, not from the record it
    // continues.
    EXPECT_EQ(UsageDate(usage.samples[1].name, locale), QDate(2024, 3, 11));
    // The journal holds running totals, so what it adds is the difference from the record: 300 -
    // 100 = 200.
    EXPECT_EQ(CountedSince(&usage.samples[0], usage.samples[1]).sent, Fixed64::fromInt(200));

    // Totals that count from a reset the file does not know yet count whole.
    JournalEntry reset = entryOf(later, 300);
    // A newer period than the file's. The totals then started from zero after the record, so
    // subtracting its 100 would lose bytes: the whole 300 counts.
    reset.period = QDateTime(QDate(2024, 3, 11), QTime(0, 0));
    writeFile(JournalPathOf(iniPath()), JournalText(reset));
    ASSERT_TRUE(ReadUsageFile(iniPath(), usage, error, note));
    ASSERT_EQ(usage.samples.size(), 2);
    EXPECT_EQ(CountedSince(&usage.samples[0], usage.samples[1]).sent, Fixed64::fromInt(300));

    // The last reset as the file names it (saved under en_US), read under the C locale of a
    // cron job and under de_DE: the journal of that period counts what it added.
    JournalEntry samePeriod = entryOf(later, 300);
    // The same moment as the TransferResetLast written below, 8 March at 1 PM. Read day first,
    // that text would be 3 August, a different period, and the entry would no longer match the
    // file's.
    samePeriod.period = QDateTime(QDate(2024, 3, 8), QTime(13, 0));
    writeIni(SettingsFileOf(records, "TransferResetLast=3/8/2024 1:00:00 PM\r\n"));
    writeFile(JournalPathOf(iniPath()), JournalText(samePeriod));
    const QLocale testLocale = locale; // `locale` is the platform's
    for (const QLocale& report : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(qPrintable(report.name()));
        // ReadUsageFile takes no locale, so the global one is changed for the pass. The profile
        // cache is emptied so that the file is read afresh under it.
        platform().locale = report;
        ClearProfileCache();
        ASSERT_TRUE(ReadUsageFile(iniPath(), usage, error, note)) << qPrintable(error);
        ASSERT_EQ(usage.samples.size(), 2);
        EXPECT_FALSE(usage.samples[1].afterReset);
        EXPECT_EQ(CountedSince(&usage.samples[0], usage.samples[1]).sent, Fixed64::fromInt(200));
        EXPECT_EQ(UsageDate(usage.samples[0].name, report), QDate(2024, 3, 10));
    }
    // Restored from the copy, since `locale` refers to this very object and changed with it. The
    // cases below write and read names in the original format.
    platform().locale = testLocale;
    writeIni(SettingsFileOf(records));
    ClearProfileCache();

    // A journal that does not continue the newest record was saved already; one of another
    // file is not this file's.
    JournalEntry before = entryOf(later, 300);
    // The entry continues record 0 while the file already has record 1, so its totals went into
    // that record; adding them again would count them twice.
    before.baseRecord = 0;
    before.baseName.clear();
    writeFile(JournalPathOf(iniPath()), JournalText(before));
    ASSERT_TRUE(ReadUsageFile(iniPath(), usage, error, note));
    EXPECT_EQ(usage.samples.size(), 1);
    JournalEntry other = entryOf(later, 300);
    other.file = folder() + QStringLiteral("/other.ini");
    writeFile(JournalPathOf(iniPath()), JournalText(other));
    // Emptied so that the text checked below comes from this call.
    note.clear();
    ASSERT_TRUE(ReadUsageFile(iniPath(), usage, error, note));
    EXPECT_EQ(usage.samples.size(), 1);
    EXPECT_TRUE(note.contains(QLatin1String("another settings file"))) << qPrintable(note);

    QByteArray damaged = journalOf(QDateTime(QDate(2024, 3, 11), QTime(8, 0)), 300);
    // Overwrites the first character after "Sent=" and keeps the length, so the entry still has
    // its usual shape and the damage lies in the value alone.
    damaged[damaged.indexOf("Sent=") + 5] = '9';
    writeFile(JournalPathOf(iniPath()), damaged);
    ASSERT_TRUE(ReadUsageFile(iniPath(), usage, error, note));
    EXPECT_EQ(usage.samples.size(), 1);
    EXPECT_TRUE(note.contains(QLatin1String("damaged"))) << qPrintable(note);

    // Totals the start would not apply are left out with the reason.
    const struct {
        // The record has 100 sent, so 50 would take the total backwards. -5 is lower as well, but
        // is reported as negative, so that test has to come first.
        std::int64_t sent;
        const char* told;
    } refused[] = {
        {50, "its totals are lower than those of the settings file (sent 100, received 900, online 0:00:01)"},
        {-5, "its totals are negative"}};
    for (const auto& c : refused) {
        writeFile(JournalPathOf(iniPath()), journalOf(later, c.sent));
        note.clear();
        ASSERT_TRUE(ReadUsageFile(iniPath(), usage, error, note));
        EXPECT_EQ(usage.samples.size(), 1);
        EXPECT_TRUE(note.endsWith(QLatin1String(c.told))) << qPrintable(note);
    }

    // Nor is one anyone may have written, as the start would not apply it.
    writeFile(JournalPathOf(iniPath()), journalOf(later, 300));
    // The text is the one accepted at the top of this test, so the mode is the one reason left to
    // refuse it. chmod is used because, unlike the mode given when a file is created, it is not
    // narrowed by the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(JournalPathOf(iniPath())).constData(), 0666), 0);
    note.clear();
    ASSERT_TRUE(ReadUsageFile(iniPath(), usage, error, note));
    EXPECT_EQ(usage.samples.size(), 1);
    EXPECT_TRUE(note.endsWith(QLatin1String("Nettal.ini.journal: others may change it (mode 0666)")))
        << qPrintable(note);

    // A FIFO is neither waited on as the journal nor as the settings file.
    QFile::remove(JournalPathOf(iniPath()));
    // The regular file had to be removed first, as mkfifo fails on an existing path. Mode 0600
    // rules out the refusal for open permissions, leaving the file type as the reason.
    ASSERT_EQ(::mkfifo(QFile::encodeName(JournalPathOf(iniPath())).constData(), 0600), 0);
    // Opening a FIFO to read waits until someone writes to it. The read therefore runs in a
    // watched child, and an empty result means that it did not come back, while the test itself
    // goes on.
    std::optional<QString> told = InWatchedChild([&]() -> QString {
        UsageFile u;
        QString e, n;
        // The settings file can be used without its journal, so the read is meant to succeed and
        // the reason is found in the note.
        return ReadUsageFile(iniPath(), u, e, n) ? n : QStringLiteral("failed: ") + e;
    });
    ASSERT_TRUE(told) << "waited on the journal";
    EXPECT_TRUE(told->endsWith(QLatin1String("Nettal.ini.journal: it is a FIFO, not a regular file")))
        << qPrintable(*told);
    QFile::remove(iniPath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(iniPath()).constData(), 0600), 0);
    told = InWatchedChild([&]() -> QString {
        UsageFile u;
        QString e, n;
        // Here the settings file itself is the FIFO, so the read has to fail. Should it succeed,
        // "read" does not match the ending expected below.
        return ReadUsageFile(iniPath(), u, e, n) ? QStringLiteral("read") : e;
    });
    ASSERT_TRUE(told) << "waited on the settings file";
    EXPECT_TRUE(told->endsWith(QLatin1String("Nettal.ini: it is a FIFO, not a regular file"))) << qPrintable(*told);
    // Both FIFOs go before the file is written again, since opening one for writing would wait for
    // a reader.
    QFile::remove(JournalPathOf(iniPath()));
    QFile::remove(iniPath());
    writeIni(SettingsFileOf(records));

    // Damaged records, files that are no settings files and unreadable files fail with one
    // line naming the file (and the record where there is one).
    const QByteArray good = SettingsFileOf(records);
    const QByteArray name = r.name.toLocal8Bit();
    // Swaps the three values in a copy of the good file, as replace changes the array it is called
    // on. It relies on the exact text SettingsFileOf writes: if that changes nothing is replaced,
    // the file stays good and the case fails because the read succeeds.
    auto withValues = [&](const char* values) {
        return QByteArray(good).replace("Sent=100\r\nRcvd=900\r\nDuration=1000", values);
    };
    // Two records the totals of which fit alone, but not together: the second one follows a reset.
    GeneratedRecord big = r;
    // 470 and 460 million million each stay below the largest total of 922337203685477 bytes, but
    // add up to 930 million million. Both records are dated in March 2024, so they meet in one
    // row. The second total is lower than the first, as after a reset, so it counts whole.
    big.totalSent = 470'000'000'000'000LL;
    big.totalRcvd = big.totalDuration = 0;
    GeneratedRecord bigAfterReset = big;
    bigAfterReset.name = RecordName(QDate(2024, 3, 12), QTime(20, 0), locale);
    bigAfterReset.totalSent = 460'000'000'000'000LL;
    // The first bytes of the test program itself serve as a binary file, so no sample file has to
    // be kept.
    QFile program(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray binary = program.read(4096);
    struct Broken {
        const char* what;
        QByteArray text;
        QByteArray fragment;
        bool whenGrouped; // the file reads, its totals do not
    };
    // The first case gives names to records 1 and 3 and leaves 2 without one. In the third, the
    // record's section keeps its old name while the list says 1|2. The case of the sum has two
    // values of 500 million million, each within the range, that pass the largest total together.
    const Broken broken[] = {
        {"a record number without a name",
         QByteArray(good).replace("LastDateStamp=1", QByteArray("DateStamp3=" + name + "\r\nLastDateStamp=3")),
         "is damaged", false},
        {"a name without |", QByteArray(good).replace(QByteArray("DateStamp1=" + name), QByteArray("DateStamp1=nobar")),
         "is damaged", false},
        {"a name without a section",
         QByteArray(good).replace(QByteArray("DateStamp1=" + name), QByteArray("DateStamp1=1|2")), "is damaged", false},
        {"a sum past the largest total", withValues("Sent=500000000000000\r\nRcvd=500000000000000\r\nDuration=1"),
         "record 1 (" + name + ") is damaged (Sent plus Rcvd exceed the largest total, 922337203685477 bytes)", false},
        {"a negative count", withValues("Sent=100\r\nRcvd=-1999698\r\nDuration=1000"),
         "record 1 (" + name + ") is damaged (Rcvd is negative: -1999698)", false},
        {"a negative duration", withValues("Sent=100\r\nRcvd=900\r\nDuration=-1"),
         "record 1 (" + name + ") is damaged (Duration is negative: -1)", false},
        {"a number too large", withValues("Sent=1e20\r\nRcvd=900\r\nDuration=1000"),
         "record 1 (" + name + ") is damaged (Sent is not a number that fits)", false},
        {"not a number", withValues("Sent=100\r\nRcvd=abc\r\nDuration=1000"),
         "record 1 (" + name + ") is damaged (Rcvd is not a number that fits)", false},
        {"totals past the largest value after a reset", SettingsFileOf({big, bigAfterReset}),
         "the totals of 2024-03 exceed the largest value at record 2 (" + bigAfterReset.name.toLocal8Bit() + ")", true},
        {"a program file", binary, "is not a Nettal settings file (it holds binary data)", false},
        {"text without settings", "[Other]\r\nSent=1\r\n", "is not a Nettal settings file (no [Settings] section)",
         false},
        {"an empty file", "", "is not a Nettal settings file (no [Settings] section)", false},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        writeIni(b.text);
        ClearProfileCache(); // the file changed within the cache's trust time
        // Emptied so that a message from the case before cannot satisfy the checks below.
        error.clear();
        if (b.whenGrouped) {
            ASSERT_TRUE(ReadUsageFile(iniPath(), usage, error, note)) << qPrintable(error);
            const PeriodReport report = BuildPeriodReport(usage, PeriodKind::Month, later, locale);
            EXPECT_TRUE(report.rows.isEmpty());
            // Put into the same variable, so that the three checks below hold for errors of
            // reading and of grouping alike.
            error = report.error;
        } else {
            EXPECT_FALSE(ReadUsageFile(iniPath(), usage, error, note));
        }
        EXPECT_TRUE(error.startsWith(iniPath())) << qPrintable(error);
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(b.fragment)))
            << qPrintable(error) << " lacks " << b.fragment.constData();
        // One line for each failure, also where the message quotes something from the file.
        EXPECT_FALSE(error.contains(QLatin1Char('\n')));
    }
    EXPECT_FALSE(ReadUsageFile(folder() + QStringLiteral("/missing.ini"), usage, error, note));
    EXPECT_TRUE(error.contains(QLatin1String("missing.ini")));
    // A folder exists and has a name like a file, but must be refused as well.
    EXPECT_FALSE(ReadUsageFile(folder(), usage, error, note));
}

} // namespace
} // namespace nettal::test
