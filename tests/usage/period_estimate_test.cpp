// The estimate of the current period, what is left of the transfer limit and the daily
// budget, against figures worked out by hand; and where the report gives them.

#include "platform/platform.h"
#include "usage/period_estimate.h"
#include "usage/period_report.h"

#include "support/store/berlin_time_fixture.h"
#include "usage_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <ctime>

namespace nettal::test {
namespace {

constexpr std::int64_t GiB = 1024LL * 1024 * 1024;

// Central European time: March 2024 is an hour short (summer time from the 31st).
using PeriodEstimateTest = BerlinTimeFixture;

std::optional<std::int64_t> Whole(const std::optional<Fixed64>& value)
{
    return value ? std::optional<std::int64_t>(value->truncated()) : std::nullopt;
}

TEST_F(PeriodEstimateTest, FiguresWorkedOutByHand)
{
    const PeriodSpan april{QDate(2024, 4, 1), QDate(2024, 4, 30)};
    const PeriodSpan march{QDate(2024, 3, 1), QDate(2024, 3, 31)};
    struct Case {
        const char* what;
        PeriodSpan span;
        QDateTime now;
        std::int64_t bytes, durationMs;
        std::optional<std::int64_t> limit;
        std::optional<std::int64_t> estimatedBytes, estimatedMs, left, perDay;
        qint64 daysLeft;
    };
    const Case cases[] = {
        // 5 GiB in 9.5 of 30 days: 5368709120 x 30 / 9.5 = 16953818273.7; 2 days online:
        // 172800000 x 30 / 9.5 = 545684210.5; 15 GiB left over 10 to 30 April (21 days).
        {"April", april, QDateTime(QDate(2024, 4, 10), QTime(12, 0)), 5 * GiB, 172800000, 20 * GiB, 16953818274,
         545684211, 15 * GiB, 766958445, 21},
        // 31 days less the hour summer time skips: 2674800000 ms; half of March is 1296000000.
        {"March, an hour short", march, QDateTime(QDate(2024, 3, 16), QTime(0, 0)), 1000000000, 0, std::nullopt,
         2063888889, 0, std::nullopt, std::nullopt, 0},
        {"its first hour", april, QDateTime(QDate(2024, 4, 1), QTime(0, 30)), 1000, 1000, 20 * GiB, std::nullopt,
         std::nullopt, 20 * GiB - 1000, (20 * GiB - 1000) / 30, 30},
        {"over the limit", april, QDateTime(QDate(2024, 4, 16), QTime(0, 0)), 25 * GiB, 0, 20 * GiB, 50 * GiB, 0, 0, 0,
         15},
        {"its last day", april, QDateTime(QDate(2024, 4, 30), QTime(18, 0)), 10 * GiB, 0, 20 * GiB, 10827648645, 0,
         10 * GiB, 10 * GiB, 1}, // 10 GiB x 720 h / 714 h
        // More than the largest total at the end of the period: no estimate.
        {"past the largest total", PeriodSpan{QDate(2024, 1, 1), QDate(2024, 12, 31)},
         QDateTime(QDate(2024, 1, 1), QTime(2, 0)), 900000000000000, 0, std::nullopt, std::nullopt, 0, std::nullopt,
         std::nullopt, 0},
        {"not in the period", april, QDateTime(QDate(2024, 5, 1), QTime(12, 0)), 1000, 0, 20 * GiB, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PeriodEstimate e =
            EstimatePeriod(c.span, Fixed64::fromInt(c.bytes), Fixed64::fromInt(c.durationMs), c.now,
                           c.limit ? std::optional<Fixed64>(Fixed64::fromInt(*c.limit)) : std::nullopt);
        EXPECT_EQ(Whole(e.bytes), c.estimatedBytes);
        EXPECT_EQ(Whole(e.durationMs), c.estimatedMs);
        EXPECT_EQ(Whole(e.remainingBytes), c.left);
        EXPECT_EQ(Whole(e.dailyBudgetBytes), c.perDay);
        EXPECT_EQ(e.daysLeft, c.daysLeft);
        EXPECT_EQ(e.last, c.span.last);
    }
}

// The report gives the estimate on the current period only, and not where --from cuts into it.
TEST_F(PeriodEstimateTest, TheReportGivesItForTheCurrentPeriodAlone)
{
    const QLocale& locale = platform().locale;
    QList<GeneratedRecord> records;
    for (const QDate& day : {QDate(2024, 3, 20), QDate(2024, 4, 5)}) {
        GeneratedRecord r;
        r.name = RecordName(day, QTime(12, 0), locale);
        r.totalSent = (records.isEmpty() ? 0 : records.last().totalSent) + GiB;
        r.totalRcvd = (records.isEmpty() ? 0 : records.last().totalRcvd) + 4 * GiB;
        records << r;
    }
    writeIni(SettingsFileOf(records, "TransferLimit=1\r\nTransferLimitValue=21474836480\r\n"));
    UsageFile usage;
    QString error, note;
    ASSERT_TRUE(ReadUsageFile(iniPath(), usage, error, note)) << qPrintable(error);
    const QDateTime now(QDate(2024, 4, 10), QTime(12, 0));
    const PeriodReport report = BuildPeriodReport(usage, PeriodKind::Month, now, locale);
    const QJsonArray periods =
        QJsonDocument::fromJson(PeriodReportJson(report)).object().value(QLatin1String("periods")).toArray();
    ASSERT_EQ(periods.size(), 2);
    const QJsonObject april = periods[0].toObject(), march = periods[1].toObject();
    EXPECT_EQ(april.value(QLatin1String("estimatedBytes")).toInteger(), 16953818274);
    EXPECT_EQ(april.value(QLatin1String("remainingBytes")).toInteger(), 15 * GiB);
    EXPECT_EQ(april.value(QLatin1String("dailyBudgetBytes")).toInteger(), 766958445);
    EXPECT_EQ(april.value(QLatin1String("estimatedDurationMs")).toInteger(), 0);
    for (const char* key : {"estimatedBytes", "estimatedDurationMs", "remainingBytes", "dailyBudgetBytes"})
        EXPECT_TRUE(march.value(QLatin1String(key)).isNull()) << key;

    ReportSelection cut;
    cut.from = QDate(2024, 4, 3);
    const PeriodReport from = BuildPeriodReport(usage, PeriodKind::Month, now, locale, cut);
    ASSERT_EQ(from.rows.size(), 1);
    EXPECT_EQ(from.rows[0].span->first, QDate(2024, 4, 3));
    EXPECT_FALSE(from.estimate);
}

} // namespace
} // namespace nettal::test
