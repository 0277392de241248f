#pragma once

// The usage of each period: what the transfer records counted, totalled by the local date
// their section names carry. A record holds the running totals since the last reset, so
// what it counted is its difference to the record before it; when any of its totals is
// smaller than before, a reset cleared them in between and it counted its totals themselves.

#include "store/fixed64.h"
#include "usage/period_locator.h"
#include "usage/record_date_reader.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace nettal {

// A record as the usage reads it: the section name and the running totals it holds.
struct UsageSample {
    QString name;
    Fixed64 sent;
    Fixed64 rcvd;
    Fixed64 duration;
    bool afterReset = false; // its totals count from a reset after the sample before it
    std::optional<QDate> date = std::nullopt; // set: the day it counts on, whatever its name (the running totals)
};

struct PeriodTotals {
    std::optional<PeriodSpan> span; // none: the records without a readable date
    Fixed64 rcvd;
    Fixed64 sent;
    Fixed64 duration; // milliseconds
    std::int32_t records = 0;
    bool current = false; // the period that holds today
    Fixed64 both() const { return rcvd + sent; }
};

// The date a record counts on, read as in a file of this one record (RecordDateReader); none
// when its section name holds no date. Only the date part is read, so a time that does not
// exist locally (a daylight-saving gap) or is missing does not lose the day.
std::optional<QDate> UsageDate(const QString& sectionName, const QLocale& locale);

// Why a file's records give no totals: record k (1 for the first sample) holds a value that
// cannot be a total, or the totals of a period grow past the largest value at it.
struct GroupingFault {
    qsizetype record = 0;
    QString name;
    QString damage; // what is wrong with the record; empty: the totals of `span` overflowed
    std::optional<PeriodSpan> span; // none: the records without a date
};

struct GroupedUsage {
    QList<PeriodTotals> rows;
    std::optional<GroupingFault> fault; // set: the rows are incomplete
};

// What makes a record's totals unusable ("Rcvd is negative: -5"); empty when they are sound.
QString SampleDamage(const UsageSample& sample);

// The totals per period, newest first, the records without a date last. The period holding
// `today` is always there (empty when nothing was counted in it) and marked current. The
// dates are read with the formats that suit the names of these samples best. Stops at the
// first fault. With a range, only the records dated in it are totalled (what each counted is
// still its difference to the record before, in the range or not), the records without a
// date are left out, and today's period is there only when the range holds today.
GroupedUsage GroupByPeriod(const QList<UsageSample>& samples, PeriodLocator& locator, const QLocale& locale,
                           const QDate& today, const std::optional<PeriodSpan>& range = std::nullopt);

// Samples handed over one at a time, in order, until the visitor returns false: what holds
// many records (the history's entries) need not keep a sample of each for the grouping. A feed
// gives the same samples each time it is called; the grouping calls it twice (the date formats
// are judged from all names first). A sample handed over is valid only during the call.
using SampleVisitor = std::function<bool(const UsageSample&)>;
using SampleFeed = std::function<void(const SampleVisitor&)>;

// The samples of a list, which must outlive the feed.
SampleFeed FeedOf(const QList<UsageSample>& samples);

// `names`, when given, are those of the samples without a date, gathered already: the feed is
// then called once.
GroupedUsage GroupByPeriod(const SampleFeed& samples, PeriodLocator& locator, const QLocale& locale, const QDate& today,
                           const std::optional<PeriodSpan>& range = std::nullopt,
                           const RecordDateReader::Names* names = nullptr);

// What a record counted after the one before it (previous: nullptr for the first).
UsageSample CountedSince(const UsageSample* previous, const UsageSample& sample);

// The running totals of this run not yet in a record, as a sample named by `now`; none when
// they equal the newest record's totals.
std::optional<UsageSample> RunningSample(const QList<UsageSample>& samples, Fixed64 sent, Fixed64 rcvd,
                                         Fixed64 duration, const QDateTime& now, const QLocale& locale);

// The share of the transfer limit a period used (1.0 is all of it); none without a limit.
std::optional<double> LimitShare(const PeriodTotals& totals, std::optional<Fixed64> transferLimit);

// "(no date)", translated.
QString NoDateLabel();

} // namespace nettal
