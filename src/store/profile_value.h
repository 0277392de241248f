#pragma once

// The typed readers' view of a profile value: what GetStringFromINI and GetCurrencyFromINI
// make of the characters the profile function gave (at most 127, empty when missing).

#include "store/fixed64.h"

#include <QByteArrayView>
#include <QString>

namespace nettal {

// The buffer size the typed readers pass to the profile function.
inline constexpr unsigned ProfileValueBufferSize = 128;

QString ProfileValueText(QByteArrayView value);
// 0 when the value is not a number in the regional format.
Fixed64 ProfileValueCurrency(QByteArrayView value);
// The same, but none for a value that is there and is not a number that fits; a missing or
// empty value is 0.
std::optional<Fixed64> ProfileValueNumber(QByteArrayView value);

} // namespace nettal
