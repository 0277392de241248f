/*
 * Holds numbers as a 64-bit count of ten-thousandths and does the range checks that every
 * conversion and sum here needs. The conversions and operators that return a plain value raise the
 * overflow error, while those that return an optional answer with nullopt, so input from outside
 * cannot raise. Text goes out through toText and comes back through parse, which stays in integers
 * for plain digits so that nothing is lost to a double on the way.
 */
#include "store/fixed64.h"

#include "core/run_time_error.h"

#include <cmath>

namespace nettal {

// The largest whole number that fits is 922337203685477; one more overflows when multiplied by
// Scale.
Fixed64 Fixed64::fromInt(std::int64_t whole)
{
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(whole, Scale, &raw))
        raiseOverflow();
    return fromRaw(raw);
}

std::optional<Fixed64> Fixed64::tryFromInt(std::int64_t whole)
{
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(whole, Scale, &raw))
        return std::nullopt;
    return fromRaw(raw);
}

// Both operands carry the same scale, so adding the raw values gives the sum directly.
std::optional<Fixed64> Fixed64::checkedSum(Fixed64 a, Fixed64 b)
{
    std::int64_t raw = 0;
    if (__builtin_add_overflow(a.raw_, b.raw_, &raw))
        return std::nullopt;
    return fromRaw(raw);
}

Fixed64 Fixed64::fromDouble(double value)
{
    // Halves round away from zero: 0.03125 becomes 312.5 and then 313 (0.0313), -0.03125 becomes
    // -313.
    const double scaled = std::round(value * static_cast<double>(Scale));
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        raiseOverflow();
    // Converting NaN or an out-of-range double to an integer is undefined, so this cast relies on
    // the test before it.
    return fromRaw(static_cast<std::int64_t>(scaled));
}

Fixed64 Fixed64::operator+(Fixed64 other) const
{
    std::int64_t raw = 0;
    if (__builtin_add_overflow(raw_, other.raw_, &raw))
        raiseOverflow();
    return fromRaw(raw);
}

Fixed64 Fixed64::operator-(Fixed64 other) const
{
    std::int64_t raw = 0;
    if (__builtin_sub_overflow(raw_, other.raw_, &raw))
        raiseOverflow();
    return fromRaw(raw);
}

// The factor is a plain integer, not a scaled one, so the product needs no division: 1.5 times 3
// is 15000 * 3 = 45000, or 4.5.
Fixed64 Fixed64::operator*(std::int64_t factor) const
{
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(raw_, factor, &raw))
        raiseOverflow();
    return fromRaw(raw);
}

QString Fixed64::toText(const QLocale& locale) const
{
    // The sign is taken from the raw value because the whole part may be zero: raw -5 gives
    // "-0.0005".
    const bool negative = raw_ < 0;
    // Work on the unsigned magnitude so the minimum value prints too.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(raw_) : static_cast<std::uint64_t>(raw_);
    const std::uint64_t whole = magnitude / Scale;
    std::uint64_t fraction = magnitude % Scale;
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (fraction != 0) {
        // Padding keeps the leading zeros: raw 10050 leaves the fraction 50, which becomes "0050"
        // and, once trimmed, "1.005".
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += locale.decimalPoint() + digits;
    }
    return text;
}

std::optional<Fixed64> Fixed64::parse(QStringView text, const QLocale& locale)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Plain digits with an optional fraction are read exactly; anything else (group
    // separators, exponents) goes through the locale's double parser.
    const QString point = locale.decimalPoint();
    qsizetype i = 0;
    bool negative = false;
    if (trimmed[0] == QLatin1Char('-') || trimmed[0] == QLatin1Char('+')) {
        negative = trimmed[0] == QLatin1Char('-');
        i = 1;
    }
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    int fractionDigits = 0;
    // A sign alone leaves nothing to scan and goes to the locale's parser.
    bool exact = i < trimmed.size();
    bool seenDigit = false;
    bool inFraction = false;
    bool roundUp = false;
    for (; exact && i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        // Only ASCII digits are read here; digits of other scripts fall through to the locale's
        // parser.
        if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            const unsigned d = c.unicode() - '0';
            if (!inFraction) {
                if (__builtin_mul_overflow(whole, 10u, &whole) || __builtin_add_overflow(whole, d, &whole))
                    return std::nullopt;
            } else if (fractionDigits < 4) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (fractionDigits == 4) {
                // The fifth digit alone decides the rounding and later ones are skipped: "1.00005"
                // gives raw 10001, "1.000049" gives 10000.
                roundUp = d >= 5;
                ++fractionDigits;
            }
        } else if (!inFraction && trimmed.mid(i).startsWith(point)) {
            inFraction = true;
            // The loop's own step passes the last character of the separator.
            i += point.size() - 1;
        } else {
            exact = false;
        }
    }
    if (exact && seenDigit) {
        // Scales a short fraction to four places: "1.5" has the fraction 5, which becomes 5000.
        while (fractionDigits < 4) {
            fraction *= 10;
            ++fractionDigits;
        }
        std::uint64_t magnitude = 0;
        // Rounding up may carry into the whole part: "0.99995" adds 9999 + 1 = 10000, which is
        // exactly 1.
        if (__builtin_mul_overflow(whole, static_cast<std::uint64_t>(Scale), &magnitude)
            || __builtin_add_overflow(magnitude, fraction + (roundUp ? 1 : 0), &magnitude))
            return std::nullopt;
        // The negative range reaches one raw step further; for that magnitude the unsigned
        // negation below yields the minimum value.
        const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
        if (magnitude > limit)
            return std::nullopt;
        return fromRaw(negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude));
    }
    bool ok = false;
    // A double has 53 bits of precision, so very large numbers read this way can lose their last
    // digits.
    const double value = locale.toDouble(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    const double scaled = std::round(value * static_cast<double>(Scale));
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        return std::nullopt;
    return fromRaw(static_cast<std::int64_t>(scaled));
}

} // namespace nettal
