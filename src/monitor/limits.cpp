/*
 * Compares the recorded traffic and online time with the user's settings, showing a balloon for
 * each further amount transferred and warning or hanging up once a limit is passed. CheckLimits
 * runs the ticker first, independently of the limits, then stops early unless a limit and an
 * action are both switched on. The figures come from the shared MonitorState, where the ticker
 * keeps its own mark in TickerLast.
 */
#include "monitor/limits.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "monitor/monitor_ui.h"
#include "monitor/ras_layer.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"

namespace nettal {

namespace {

constexpr std::int64_t bytesPerMegabyte = 1024 * 1024;
constexpr std::int64_t msPerHour = 3600000;
constexpr std::int64_t msPerMinute = 60000;

QString wholeNumber(Fixed64 value) { return QString::number(value.truncated()); }

void checkTicker()
{
    MonitorStateRecord& m = store().MonitorState;
    // The offsets are not subtracted: bytes left out of the record still count here.
    const Fixed64 tickerTotal = (m.BytesRcvdTotal + Fixed64::fromInt(m.BytesRcvdCurrent))
        + (m.BytesSentTotal + Fixed64::fromInt(m.BytesSentCurrent));
    // With the mark at 0 and a step of 5, the threshold is 5242880 bytes: exactly that stays
    // silent, one byte more shows the balloon.
    const Fixed64 threshold = m.TickerLast + Fixed64::fromInt(store().Settings.TransferTickerValue) * bytesPerMegabyte;
    if (tickerTotal <= threshold)
        return;
    const QString text = MonitorText::tr("Another %1 bytes transferred (%2MB were setup).")
                             .arg(wholeNumber(tickerTotal - m.TickerLast), monitorUi().TransferTickerFieldText())
        + QLatin1Char('\r') + MonitorText::tr("%1 bytes transferred in total.").arg(wholeNumber(tickerTotal));
    monitorUi().ShowBalloonTip(text, MonitorText::tr("Nettal - transfer ticker"), BalloonIcon::Info, 10000);
    // The mark moves to the present total, not by one step, so a jump of 12 MB with a 5 MB step
    // shows one balloon, and the next comes after 17 MB.
    m.TickerLast = tickerTotal;
}

bool limitReached()
{
    const MonitorStateRecord& m = store().MonitorState;
    bool reached = false;
    if (store().Settings.TransferLimit != 0
        && m.RecordedRcvd() + m.RecordedSent() > store().Settings.TransferLimitValue)
        reached = true;
    // In milliseconds: 2 h 30 min gives 7200000 + 1800000 = 9000000. A duration equal to the limit
    // has not reached it yet.
    const Fixed64 durationLimit = Fixed64::fromInt(std::int64_t{store().Settings.DurationLimitHr} * msPerHour
                                                   + std::int64_t{store().Settings.DurationLimitMin} * msPerMinute);
    if (store().Settings.DurationLimit != 0 && m.RecordedDuration() > durationLimit)
        reached = true;
    return reached;
}

} // namespace

void CheckLimits()
{
    Guarded("CheckLimits", [&] {
        if (store().Settings.TransferTicker != 0)
            checkTicker();

        const bool anyLimit = store().Settings.TransferLimit != 0 || store().Settings.DurationLimit != 0;
        // Both actions serve the duration limit too, despite their names.
        const bool anyAction = store().Settings.TransferLimitWarning != 0 || store().Settings.TransferLimitHangUp != 0;
        if (!anyLimit || !anyAction || !limitReached())
            return;
        if (store().Settings.TransferLimitWarning != 0 && store().MonitorState.LimitWarningArmed)
            monitorUi().ShowLimitWarning();
        if (store().Settings.TransferLimitHangUp != 0 && store().MonitorState.ConnectionActive)
            HangUp();
    });
}

} // namespace nettal
