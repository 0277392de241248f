/*
 * Checks a fixed-point number kept as a 64-bit count of ten-thousandths, so 1.5 is raw 15000. Text
 * is written and parsed under an English and a German locale, which swap the roles of point and
 * comma. Parsing answers bad text with an empty result. Arithmetic past the 64-bit range raises
 * RunTimeError, while the checked forms return an empty result for the same input.
 */
#include "core/run_time_error.h"
#include "store/fixed64.h"

#include <gtest/gtest.h>

#include <limits>

namespace nettal {
namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

TEST(Fixed64Test, TextIsWholeOrUpToFourDecimalsInTheLocale)
{
    // Trailing zeros are dropped and no group separators are written. The last two rows are the
    // ends of the raw range; the minimum's magnitude is one more than the maximum's, so negating
    // it would overflow.
    const struct {
        std::int64_t raw;
        const char* en;
        const char* de;
    } cases[] = {
        {1000000LL * 10000, "1000000", "1000000"},
        {0, "0", "0"},
        {15000, "1.5", "1,5"},
        {12345, "1.2345", "1,2345"},
        {-5, "-0.0005", "-0,0005"},
        {std::numeric_limits<std::int64_t>::max(), "922337203685477.5807", "922337203685477,5807"},
        {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808", "-922337203685477,5808"},
    };
    for (const auto& c : cases) {
        const Fixed64 f = Fixed64::fromRaw(c.raw);
        EXPECT_EQ(f.toText(english), QString::fromLatin1(c.en));
        EXPECT_EQ(f.toText(german), QString::fromLatin1(c.de));
        EXPECT_EQ(Fixed64::parse(f.toText(english), english), f) << c.en;
        EXPECT_EQ(Fixed64::parse(f.toText(german), german), f) << c.de;
    }
}

TEST(Fixed64Test, ParseAcceptsNumbersAndRejectsTheRest)
{
    EXPECT_EQ(Fixed64::parse(QStringLiteral(" 42 "), english), Fixed64::fromInt(42));
    EXPECT_EQ(Fixed64::parse(QStringLiteral("999999999999"), english), Fixed64::fromInt(999999999999LL));
    EXPECT_EQ(Fixed64::parse(QStringLiteral("1,000"), english), Fixed64::fromInt(1000));
    EXPECT_EQ(Fixed64::parse(QStringLiteral("1.000"), german), Fixed64::fromInt(1000));
    EXPECT_EQ(Fixed64::parse(QStringLiteral("1e3"), english), Fixed64::fromInt(1000));
    // Half of the smallest step rounds up to raw 1 instead of being cut to 0.
    EXPECT_EQ(Fixed64::parse(QStringLiteral("0.00005"), english), Fixed64::fromRaw(1));
    for (const char* bad : {"", "   ", "abc", "12a", "-", "1.2.3", "99999999999999999999"})
        EXPECT_FALSE(Fixed64::parse(QString::fromLatin1(bad), english).has_value()) << bad;
}

TEST(Fixed64Test, ArithmeticBeyondTheRangeRaisesOverflow)
{
    const Fixed64 max = Fixed64::fromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(max + Fixed64::fromRaw(1), RunTimeError);
    EXPECT_THROW(Fixed64::fromRaw(std::numeric_limits<std::int64_t>::min()) - Fixed64::fromRaw(1), RunTimeError);
    // The quotient fits 64 bits, but scaling it by 10000 makes about ten times the largest raw
    // value.
    EXPECT_THROW(Fixed64::fromInt(std::numeric_limits<std::int64_t>::max() / 1000), RunTimeError);
    // Well past 2^32 bytes stays exact.
    const Fixed64 big = Fixed64::fromInt(5'000'000'000LL) + Fixed64::fromInt(3'000'000'000LL);
    EXPECT_EQ(big.truncated(), 8'000'000'000LL);
    // The checked forms say so instead of raising.
    EXPECT_FALSE(Fixed64::checkedSum(max, Fixed64::fromRaw(1)));
    EXPECT_EQ(Fixed64::checkedSum(max, Fixed64::fromRaw(-1)),
              Fixed64::fromRaw(std::numeric_limits<std::int64_t>::max() - 1));
    EXPECT_FALSE(Fixed64::tryFromInt(std::numeric_limits<std::int64_t>::max() / 1000));
    // The largest whole number that fits: scaled it leaves 5807 raw steps below the maximum, less
    // than the 10000 one more would need.
    EXPECT_EQ(Fixed64::tryFromInt(922337203685477LL), Fixed64::fromRaw(9223372036854770000LL));
}

} // namespace
} // namespace nettal
