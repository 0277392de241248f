#pragma once

// Units and number formats of the displayed values; no widgets here.

#include "store/fixed64.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace nettal {

// The value divided by 1024 once per step of the unit of the current (true) or total fields.
double FinaliseTransfer(double bytes, bool current);
// hours:minutes:seconds:milliseconds, hours at least two digits and unbounded.
QString FinaliseTime(Fixed64 milliseconds);
// The same text as Latin-1 into `out` (room for FinalisedTimeMaxChars); returns its end.
constexpr int FinalisedTimeMaxChars = 4 * 24;
char* AppendFinalisedTime(char* out, Fixed64 milliseconds);
// "##,##0" for unit 0 (bytes), "##,##0.00" for the others, in the locale's separators.
QString FormatTransfer(double value, std::uint8_t unit, const QLocale& locale);

} // namespace nettal
