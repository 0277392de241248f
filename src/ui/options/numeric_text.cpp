/*
 * Decides whether a field's text is a number and turns it into a 32-bit integer or a Fixed64, with
 * one locale-aware parse that settles both the yes-or-no tests and which error a failed conversion
 * raises.
 */
#include "ui/options/numeric_text.h"

#include "core/run_time_error.h"
#include "platform/beeper.h"
#include "platform/platform.h"

#include <cmath>
#include <limits>

namespace nettal {

namespace {

bool ParseFinite(const QString& text, const QLocale& locale, double& value)
{
    bool ok = false;
    value = locale.toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value);
}

} // namespace

bool IsLocaleNumber(const QString& text, const QLocale& locale)
{
    double value = 0;
    return ParseFinite(text, locale, value);
}

std::int32_t NumberTextToInt32(const QString& text, const QLocale& locale)
{
    double value = 0;
    if (!ParseFinite(text, locale, value))
        raiseTypeMismatch();
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(value);
    // The range is tested on the rounded value and before the cast, because casting an
    // out-of-range double to an integer is undefined. 2147483647.4 passes as 2147483647, while
    // 2147483647.5 rounds to the even 2147483648 and overflows.
    if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min())
        || rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        raiseOverflow();
    return static_cast<std::int32_t>(rounded);
}

Fixed64 NumberTextToFixed64(const QString& text, const QLocale& locale)
{
    if (const std::optional<Fixed64> value = Fixed64::parse(text, locale))
        return *value;
    // An empty result does not say why the text was refused, so a text that still reads as a
    // finite number is reported as overflow and the rest as type mismatch.
    if (IsLocaleNumber(text, locale))
        raiseOverflow();
    raiseTypeMismatch();
}

bool ValidNumberText(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (IsLocaleNumber(trimmed, locale))
        return true;
    if (Beeper* beeper = platform().beeper)
        beeper->beep();
    return false;
}

} // namespace nettal
