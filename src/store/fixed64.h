#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace nettal {

// A signed 64-bit fixed-point number with four decimal places (the value times 10 000).
// Arithmetic that leaves the range raises the overflow run-time error.
class Fixed64 {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Fixed64() = default;
    static constexpr Fixed64 fromRaw(std::int64_t raw)
    {
        Fixed64 f;
        f.raw_ = raw;
        return f;
    }
    // Whole units; raises overflow beyond the range.
    static Fixed64 fromInt(std::int64_t whole);
    // Rounded to four places (halves away from zero); raises overflow beyond the range.
    static Fixed64 fromDouble(double value);
    // The same without raising: none when the value does not fit (outside input, sums of it).
    static std::optional<Fixed64> tryFromInt(std::int64_t whole);
    static std::optional<Fixed64> checkedSum(Fixed64 a, Fixed64 b);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / Scale; }
    // The whole part, fraction cut off towards zero.
    constexpr std::int64_t truncated() const { return raw_ / Scale; }

    Fixed64 operator+(Fixed64 other) const;
    Fixed64 operator-(Fixed64 other) const;
    Fixed64 operator*(std::int64_t factor) const;
    Fixed64& operator+=(Fixed64 other) { return *this = *this + other; }
    Fixed64& operator-=(Fixed64 other) { return *this = *this - other; }
    constexpr auto operator<=>(const Fixed64&) const = default;

    // The text as written to the settings file: up to four fractional digits behind the
    // locale's decimal separator, no group separators, none at all for whole numbers.
    QString toText(const QLocale& locale) const;
    // Reads such a text (blanks around it allowed, group separators tolerated, an exponent
    // allowed); nullopt when it is not a number or out of range.
    static std::optional<Fixed64> parse(QStringView text, const QLocale& locale);
    static std::optional<Fixed64> parse(const QString& text, const QLocale& locale)
    {
        return parse(QStringView(text), locale);
    }

private:
    std::int64_t raw_ = 0;
};

} // namespace nettal
