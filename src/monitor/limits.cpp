#include "monitor/limits.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "monitor/monitor_ui.h"
#include "monitor/ras_layer.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"

namespace nettal {

namespace {

constexpr std::int64_t bytesPerMegabyte = 1024 * 1024;
constexpr std::int64_t msPerHour = 3600000;
constexpr std::int64_t msPerMinute = 60000;

QString wholeNumber(Fixed64 value) { return QString::number(value.truncated()); }

void checkTicker()
{
    MonitorStateRecord& m = MonitorState;
    // The offsets are not subtracted: bytes left out of the record still count here.
    const Fixed64 tickerTotal = (m.BytesRcvdTotal + Fixed64::fromInt(m.BytesRcvdCurrent))
        + (m.BytesSentTotal + Fixed64::fromInt(m.BytesSentCurrent));
    const Fixed64 threshold = m.TickerLast + Fixed64::fromInt(Settings.TransferTickerValue) * bytesPerMegabyte;
    if (tickerTotal <= threshold)
        return;
    const QString text = MonitorText::tr("Another %1 bytes transferred (%2MB were setup).")
                             .arg(wholeNumber(tickerTotal - m.TickerLast), monitorUi().TransferTickerFieldText())
        + QLatin1Char('\r') + MonitorText::tr("%1 bytes transferred in total.").arg(wholeNumber(tickerTotal));
    monitorUi().ShowBalloonTip(text, MonitorText::tr("Nettal - transfer ticker"), BalloonIcon::Info, 10000);
    m.TickerLast = tickerTotal;
}

bool limitReached()
{
    const MonitorStateRecord& m = MonitorState;
    bool reached = false;
    if (Settings.TransferLimit != 0 && m.RecordedRcvd() + m.RecordedSent() > Settings.TransferLimitValue)
        reached = true;
    const Fixed64 durationLimit = Fixed64::fromInt(std::int64_t{Settings.DurationLimitHr} * msPerHour
                                                   + std::int64_t{Settings.DurationLimitMin} * msPerMinute);
    if (Settings.DurationLimit != 0 && m.RecordedDuration() > durationLimit)
        reached = true;
    return reached;
}

} // namespace

void CheckLimits()
{
    Guarded("CheckLimits", [&] {
        if (Settings.TransferTicker != 0)
            checkTicker();

        const bool anyLimit = Settings.TransferLimit != 0 || Settings.DurationLimit != 0;
        const bool anyAction = Settings.TransferLimitWarning != 0 || Settings.TransferLimitHangUp != 0;
        if (!anyLimit || !anyAction || !limitReached())
            return;
        if (Settings.TransferLimitWarning != 0 && MonitorState.LimitWarningArmed)
            monitorUi().ShowLimitWarning();
        if (Settings.TransferLimitHangUp != 0 && MonitorState.ConnectionActive)
            HangUp();
    });
}

} // namespace nettal
