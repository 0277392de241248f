/*
 * Turns moments into regional text and back under five fixed locales, and checks the patterns
 * behind that text. The pattern test covers what the round trips rest on: a year of four digits
 * and a time without a zone. The later tests pass one explicit QLocale to both the writing and the
 * reading side, so the machine's own locale plays no part. Text that holds no moment gives a
 * result that tests false.
 */
#include "store/regional_format.h"

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

const char* const Locales[] = {"de_DE", "en_US", "C", "ja_JP", "fa_IR"};

TEST(RegionalFormat, FormatsHaveFourDigitYearsAndNoTimeZone)
{
    for (const char* name : Locales) {
        // The braces matter: with round brackets this line would declare a function with a
        // parameter called name.
        const QLocale locale{QLatin1String(name)};
        const QString date = RegionalShortDateFormat(locale);
        const QString time = RegionalLongTimeFormat(locale);
        EXPECT_TRUE(date.contains(QLatin1String("yyyy"))) << name << ": " << date.toStdString();
        // A run of five would also satisfy the check above, so it is excluded separately.
        EXPECT_FALSE(date.contains(QLatin1String("yyyyy"))) << name;
        EXPECT_FALSE(time.contains(QLatin1Char('t'))) << name << ": " << time.toStdString();
        // Taking the zone out of a pattern such as "HH:mm:ss (t)" could leave empty brackets or a
        // trailing blank; this check and the next rule out both.
        EXPECT_FALSE(time.contains(QLatin1String("()"))) << name;
        EXPECT_EQ(time, time.trimmed()) << name;
    }
    EXPECT_EQ(RegionalShortDateFormat(QLocale(QStringLiteral("de_DE"))), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(RegionalLongTimeFormat(QLocale(QStringLiteral("de_DE"))), QStringLiteral("HH:mm:ss"));
}

TEST(RegionalFormat, MomentsReadBackToTheSecond)
{
    // The 750 milliseconds are dropped, not rounded: 13:05:09.750 reads back as 13:05:09, not
    // 13:05:10.
    const QDateTime afternoon(QDate(2024, 3, 18), QTime(13, 5, 9, 750));
    const QDateTime midnight(QDate(1999, 12, 31), QTime(0, 0));
    const QDateTime expected(QDate(2024, 3, 18), QTime(13, 5, 9));
    for (const char* name : Locales) {
        const QLocale locale{QLatin1String(name)};
        EXPECT_EQ(TextToDateTime(DateTimeToText(afternoon, locale), locale), expected) << name;
        // At midnight the text is the date alone, and the next line shows that a missing time
        // reads as 00:00:00.
        EXPECT_EQ(DateTimeToText(midnight, locale), locale.toString(midnight.date(), RegionalShortDateFormat(locale)));
        EXPECT_EQ(TextToDateTime(DateTimeToText(midnight, locale), locale), midnight) << name;
        EXPECT_EQ(RecordSectionMoment(RecordSectionName(afternoon, locale), locale), expected) << name;
        EXPECT_FALSE(TextToDateTime(QStringLiteral("not a date"), locale)) << name;
        // Record sections share the file with the settings section, whose name must not pass for a
        // moment.
        EXPECT_FALSE(RecordSectionMoment(QStringLiteral("Settings"), locale)) << name;
    }
}

TEST(RegionalFormat, RecordSectionNames)
{
    const QDateTime moment(QDate(2024, 3, 8), QTime(9, 5, 7));
    EXPECT_EQ(RecordSectionName(moment, QLocale(QStringLiteral("de_DE"))), QStringLiteral("08.03.2024|09:05:07"));
    EXPECT_EQ(RecordSectionName(moment, QLocale(QStringLiteral("en_US"))), QStringLiteral("3/8/2024|9:05:07 AM"));
    // Names written with every blank removed read as well.
    EXPECT_EQ(RecordSectionMoment(QStringLiteral("3/8/2024|9:05:07AM"), QLocale(QStringLiteral("en_US"))), moment);
}

TEST(RegionalFormat, TwoDigitYearsReadInTheWindowsCentury)
{
    const QLocale de(QStringLiteral("de_DE"));
    const QLocale us(QStringLiteral("en_US"));
    // The century turns between 29 and 30: "01.01.29" gives 2029 and "01.01.30" gives 1930. A year
    // written with four digits is taken as it stands.
    const struct {
        const char* text;
        const QLocale& locale;
        QDateTime expected;
    } cases[] = {
        {"18.03.24", de, QDateTime(QDate(2024, 3, 18), QTime(0, 0))},
        {"18.03.24 21:07:05", de, QDateTime(QDate(2024, 3, 18), QTime(21, 7, 5))},
        {"01.01.29", de, QDateTime(QDate(2029, 1, 1), QTime(0, 0))},
        {"01.01.30", de, QDateTime(QDate(1930, 1, 1), QTime(0, 0))},
        {"31.12.99", de, QDateTime(QDate(1999, 12, 31), QTime(0, 0))},
        {"3/18/24", us, QDateTime(QDate(2024, 3, 18), QTime(0, 0))},
        {"3/18/24 9:05:07 PM", us, QDateTime(QDate(2024, 3, 18), QTime(21, 5, 7))},
        {"18.03.2024", de, QDateTime(QDate(2024, 3, 18), QTime(0, 0))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToDateTime(QString::fromLatin1(c.text), c.locale), c.expected) << c.text;
    EXPECT_EQ(RecordSectionMoment(QStringLiteral("18.03.24|21:07:05"), de),
              QDateTime(QDate(2024, 3, 18), QTime(21, 7, 5)));
}

} // namespace
} // namespace nettal::test
