/*
 * Turns counters and times into the strings the statistics window shows. The functions keep no
 * state; the caller passes the locale where a decimal separator or time format depends on it.
 */
#include "ui/statistics/statistics_text.h"

#include "core/texts.h"
#include "store/regional_format.h"

namespace nettal {

QString CounterText(std::uint64_t value) { return QString::number(value); }

QString FramesText(const ras::RAS_STATS64& stats)
{
    return CounterText(stats.dwFramesRcved) + QStringLiteral(" / ") + CounterText(stats.dwFramesXmited);
}

QString AverageThroughputText(const ras::RAS_STATS64& stats, const QLocale& locale)
{
    // In floating point from the start: the sum of two 64-bit counters may not fit 64 bits.
    const double bytes = static_cast<double>(stats.dwBytesRcved) + static_cast<double>(stats.dwBytesXmited);
    // A duration of 0 must not reach the division. With 300 bytes received, 200 sent and 1000 ms,
    // the average is 500 / 1000 = 0.5, and the second figure is 0.5 * 8 = 4.
    const double average = stats.dwConnectDuration == 0 ? 0.0 : bytes / static_cast<double>(stats.dwConnectDuration);
    return locale.toString(average, 'f', 2) + QStringLiteral(" / ") + locale.toString(average * 8, 'f', 2);
}

QString UpdatedAtText(const QDateTime& now, const QLocale& locale)
{
    return StatsText::tr("Updated at: ") + locale.toString(now.time(), RegionalLongTimeFormat(locale));
}

QString NotYetUpdatedText() { return StatsText::tr("Updated at: (Not yet obtained.)"); }

QString NotObtainedText() { return StatsText::tr("(not obtained)"); }

} // namespace nettal
