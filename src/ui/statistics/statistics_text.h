#pragma once

// The texts of the statistics window, apart from its widgets.

#include "monitor/ras/ras_api.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace nettal {

// A counter as a plain decimal number: the 64-bit value as it is, never negative.
QString CounterText(std::uint64_t value);

// "frames received / frames sent".
QString FramesText(const ras::RAS_STATS64& stats);

// Bytes and bits per millisecond over the whole connection, "0.50 / 4.00" with the locale's
// separators; "0.00 / 0.00" for a connection of no duration yet.
QString AverageThroughputText(const ras::RAS_STATS64& stats, const QLocale& locale);

// "Updated at: " and the time in the locale's long time format.
QString UpdatedAtText(const QDateTime& now, const QLocale& locale);

// The time stamp before the first update, and after an Enable box is clicked.
QString NotYetUpdatedText();

// The start text of the host name, the addresses and the connection name.
QString NotObtainedText();

} // namespace nettal
