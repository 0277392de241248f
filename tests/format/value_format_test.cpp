/*
 * Checks the text made from durations and from transfer amounts. Durations are compared with fixed
 * examples and with a simple model rebuilt from the same number, transfers with English texts
 * converted to the running locale. The unit for a transfer comes from the store's settings, which
 * the fixture provides and a test sets before the call.
 */
#include "format/value_format.h"

#include "store/settings_record.h"
#include "store/store_state.h"
#include "support/store/store_fixture.h"

#include <QLocale>

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace nettal {
namespace {

using test::StoreFixture;

// Decides by the decimal point alone, so each system locale with a decimal comma counts here.
bool GermanLocale() { return QLocale::system().decimalPoint() == QStringLiteral(","); }

// The English text of a number with its separators swapped for the running locale.
QString InLocale(QString english)
{
    if (!GermanLocale())
        return english;
    // One pass with an else-if, so a swapped character is not swapped back: "1,234.57" becomes
    // "1.234,57".
    for (QChar& c : english) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    }
    return english;
}

class ValueFormatTest : public StoreFixture {};

TEST_F(ValueFormatTest, FinaliseTimeSplitsIntoHoursMinutesSecondsMilliseconds)
{
    // For example 3723004 ms is 1 h (3600000), 2 min (120000), 3 s (3000) and 4 ms. Hours have at
    // least two digits and no upper limit.
    const struct {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {0, "00:00:00:000"},
        {999, "00:00:00:999"},
        {59999, "00:00:59:999"},
        {3723004, "01:02:03:004"},
        {86399999, "23:59:59:999"},
        {360000000, "100:00:00:000"},
        {2147483647, "596:31:23:647"},
        // Past the 32-bit range the hours keep growing instead of failing.
        {2147483648LL, "596:31:23:648"},
        {3600000LL * 100000 + 1, "100000:00:00:001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinaliseTime(Fixed64::fromInt(c.ms)), QString::fromLatin1(c.text)) << c.ms;
    EXPECT_TRUE(boxes.shown.empty());
}

// Against the text formed part by part, as hours, minutes, seconds and milliseconds zero-padded
// with their signs: seeded values of every size and sign, the ends of the range among them.
TEST_F(ValueFormatTest, FinaliseTimeMatchesItsPartsOnSeededValues)
{
    // The sign goes in front of the padding, so -1 at width 3 gives "-001". The magnitude is taken
    // in unsigned arithmetic because negating the lowest int64 would overflow.
    auto padded = [](std::int64_t part, int width) {
        const QString digits =
            QString::number(part < 0 ? 0 - static_cast<std::uint64_t>(part) : static_cast<std::uint64_t>(part))
                .rightJustified(width, QLatin1Char('0'));
        return part < 0 ? QStringLiteral("-") + digits : digits;
    };
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    QRandomGenerator random(33);
    // The int64 limits divided by Scale can be multiplied by Scale again without overflow.
    std::vector<std::int64_t> values{std::numeric_limits<std::int64_t>::max() / Fixed64::Scale,
                                     std::numeric_limits<std::int64_t>::min() / Fixed64::Scale, -1, -61001};
    // The shift of 15 to 62 bits spreads the values from tiny to 49 bits wide; about a quarter are
    // negated.
    for (int i = 0; i < 2000; ++i)
        values.push_back(static_cast<std::int64_t>(random.generate64() >> random.bounded(15, 63))
                         * (random.bounded(4) == 0 ? -1 : 1));
    for (const std::int64_t ms : values) {
        // Built from the right. Division and remainder cut towards zero, so each non-zero part of
        // a negative value carries its own sign: -61001 gives -001, then -01, -01 and 00, which
        // reads "00:-01:-01:-001".
        std::int64_t t = ms;
        QString model = padded(t % 1000, 3);
        t /= 1000;
        model = padded(t % 60, 2) + QLatin1Char(':') + model;
        t /= 60;
        model = padded(t % 60, 2) + QLatin1Char(':') + model;
        t /= 60;
        model = padded(t, 2) + QLatin1Char(':') + model;
        ASSERT_EQ(FinaliseTime(Fixed64::fromInt(ms)), model) << ms;
    }
}

TEST_F(ValueFormatTest, FinaliseTimeCutsTheFractionTowardsZero)
{
    // Rounding would turn 999.9999 into a full second. Below zero the cut leaves a plain zero
    // without a sign.
    EXPECT_EQ(FinaliseTime(Fixed64::fromDouble(999.9999)), QStringLiteral("00:00:00:999"));
    EXPECT_EQ(FinaliseTime(Fixed64::fromDouble(-0.5)), QStringLiteral("00:00:00:000"));
}

TEST_F(ValueFormatTest, FinaliseTransferDividesOncePerUnitStepOfTheChosenField)
{
    // The flag picks the setting: true reads UnitTransferCurrent, false UnitTransferTotal. One
    // step makes 1536 / 1024 = 1.5, three steps bring 1024^3 down to 1, and unit 0 leaves the
    // amount alone.
    store().Settings.UnitTransferCurrent = 1;
    store().Settings.UnitTransferTotal = 3;
    EXPECT_DOUBLE_EQ(FinaliseTransfer(1536, true), 1.5);
    EXPECT_DOUBLE_EQ(FinaliseTransfer(1073741824.0, false), 1.0);
    store().Settings.UnitTransferCurrent = 0;
    EXPECT_DOUBLE_EQ(FinaliseTransfer(1234567, true), 1234567);
    // Codes past the table go on dividing.
    store().Settings.UnitTransferTotal = 5;
    EXPECT_DOUBLE_EQ(FinaliseTransfer(1024.0 * 1024 * 1024 * 1024 * 1024, false), 1.0);
}

TEST_F(ValueFormatTest, FormatTransferUsesTheLocaleSeparatorsAndRoundsHalvesAwayFromZero)
{
    const QLocale locale = QLocale::system();
    // Unit 0 shows whole numbers, the other units two decimals. A value that rounds to zero loses
    // its minus sign (-0.4). The double nearest to -1.005 lies slightly closer to zero, so it is
    // no half and gives -1.00.
    const struct {
        double value;
        std::uint8_t unit;
        const char* english;
    } cases[] = {
        {0, 0, "0"},        {1234567, 0, "1,234,567"},  {1073741824, 0, "1,073,741,824"},
        {999, 0, "999"},    {1000, 0, "1,000"},         {2.5, 0, "3"},
        {-2.5, 0, "-3"},    {-1234.4, 0, "-1,234"},     {-0.4, 0, "0"},
        {0, 1, "0.00"},     {1.5, 1, "1.50"},           {1.0, 2, "1.00"},
        {0.125, 1, "0.13"}, {1234.5678, 3, "1,234.57"}, {-1.005, 1, "-1.00"},
        {0.001, 1, "0.00"}, {99.995, 1, "100.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTransfer(c.value, c.unit, locale), InLocale(QString::fromLatin1(c.english)))
            << c.value << " unit " << int(c.unit);
}

} // namespace
} // namespace nettal
