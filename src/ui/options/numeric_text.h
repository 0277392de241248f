#pragma once

// What counts as a number in the five numeric fields of the options dialog, and how their
// texts become values. One notion for key-down, key-up and OK.

#include "store/fixed64.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace nettal {

// A number as the locale writes it: optional sign, digits with optional group separators,
// an optional decimal fraction and exponent, blanks around it allowed. Infinity and NaN are
// not numbers.
bool IsLocaleNumber(const QString& text, const QLocale& locale);

// The text rounded to the nearest 32-bit integer (halves to even). Raises the type-mismatch
// error when it is not a number and the overflow error when it does not fit.
std::int32_t NumberTextToInt32(const QString& text, const QLocale& locale);

// The text as a Fixed64. Raises type mismatch when it is not a number, overflow when it is one
// out of range.
Fixed64 NumberTextToFixed64(const QString& text, const QLocale& locale);

// ValidValue's test: true when the trimmed text is not empty and a number. A text that is not
// empty but not a number sounds the system beep.
bool ValidNumberText(const QString& text, const QLocale& locale);

} // namespace nettal
