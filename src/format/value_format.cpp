#include "format/value_format.h"

#include "core/error_report.h"
#include "store/settings_record.h"
#include "store/store_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace nettal {

namespace {

// Digits of a non-negative whole number, grouped by three with the locale's separator.
QString GroupedDigits(std::uint64_t whole, const QLocale& locale)
{
    const QString digits = QString::number(whole);
    const QString separator = locale.groupSeparator();
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 * separator.size());
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits.at(i);
    }
    return grouped;
}

// Appends `part` zero-padded to `width` digits; a negative part keeps its sign in front.
char* AppendPadded(char* out, std::int64_t part, int width)
{
    if (part < 0)
        *out++ = '-';
    char digits[24];
    const std::uint64_t magnitude = part < 0 ? 0 - static_cast<std::uint64_t>(part) : static_cast<std::uint64_t>(part);
    const char* const end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    for (auto n = end - digits; n < width; ++n)
        *out++ = '0';
    return std::copy(static_cast<const char*>(digits), end, out);
}

} // namespace

double FinaliseTransfer(double bytes, bool current)
{
    double result = 0;
    Guarded("FinaliseTransfer", [&] {
        const int unit = current ? store().Settings.UnitTransferCurrent : store().Settings.UnitTransferTotal;
        double value = bytes;
        for (int step = 0; step < unit; ++step)
            value /= 1024.0;
        result = value;
    });
    return result;
}

char* AppendFinalisedTime(char* out, Fixed64 milliseconds)
{
    // 64-bit arithmetic: totals past 2^31 ms (about 24.8 days) keep counting in hours.
    std::int64_t t = milliseconds.truncated();
    const std::int64_t ms = t % 1000;
    t /= 1000;
    const std::int64_t seconds = t % 60;
    t /= 60;
    const std::int64_t minutes = t % 60;
    t /= 60;
    out = AppendPadded(out, t, 2);
    *out++ = ':';
    out = AppendPadded(out, minutes, 2);
    *out++ = ':';
    out = AppendPadded(out, seconds, 2);
    *out++ = ':';
    return AppendPadded(out, ms, 3);
}

QString FinaliseTime(Fixed64 milliseconds)
{
    QString text;
    Guarded("FinaliseTime", [&] {
        // Formed in one buffer: a history of many records formats a time for each.
        char buffer[FinalisedTimeMaxChars];
        text = QString::fromLatin1(buffer, AppendFinalisedTime(buffer, milliseconds) - buffer);
    });
    return text;
}

QString FormatTransfer(double value, std::uint8_t unit, const QLocale& locale)
{
    const int decimals = unit == 0 ? 0 : 2;
    const double scale = unit == 0 ? 1.0 : 100.0;
    // std::round halves away from zero, as the number formats ask.
    const double scaled = std::round(std::fabs(value) * scale);
    if (!std::isfinite(scaled) || scaled >= 9.0e18)
        return locale.toString(value, 'f', decimals);
    const auto units = static_cast<std::uint64_t>(scaled);
    QString text = GroupedDigits(decimals == 0 ? units : units / 100, locale);
    if (decimals > 0)
        text += locale.decimalPoint() + QString::number(units % 100).rightJustified(2, QLatin1Char('0'));
    if (value < 0 && units != 0)
        text = locale.negativeSign() + text;
    return text;
}

} // namespace nettal
