/*
 * Formats the recorded totals and the figures of the current connection and writes them into the
 * main window. The flags choose the parts: totals stands on its own, while clear outranks current
 * for the connection's fields. A window hidden by the program only notes the flags, and its
 * showEvent calls this function again, so the figures are computed from the store as it is then.
 */
#include "ui/main/main_gui.h"

#include "core/error_report.h"
#include "format/value_format.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"
#include "ui/forms.h"
#include "ui/main/choice_lists.h"
#include "ui/main/main_window.h"

namespace nettal {

void UpdateValuesInGUI(bool totals, bool current, bool clear)
{
    Guarded("UpdateValuesInGUI", [&] {
        if (!totals && !current && !clear)
            return;
        frmMain* main = RequireForm(forms().main);
        if (main->HoldsValuesBack()) {
            // Only the flags are kept, not the figures; a long hidden window therefore needs no
            // queue and cannot show outdated values.
            main->HoldValuesBack(totals, current, clear);
            return;
        }
        const MonitorStateRecord& m = store().MonitorState;
        const QLocale& locale = platform().locale;
        if (totals) {
            const auto totalText = [&](Fixed64 bytes) {
                return FormatTransfer(FinaliseTransfer(bytes.toDouble(), false), store().Settings.UnitTransferTotal,
                                      locale);
            };
            main->ShowTotals(totalText(m.RecordedRcvd()), totalText(m.RecordedSent()),
                             FinaliseTime(m.RecordedDuration()));
        }
        if (clear) {
            // A plain "0" whatever the unit's format would make of zero.
            main->ShowCurrent(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("00:00:00:000"));
        } else if (current) {
            // The counters run on from a starting offset, so the connection's share is the
            // difference: a counter of 5000 with an offset of 1200 shows 3800 bytes. Converting to
            // double before subtracting rules out an integer overflow. The duration below is
            // reduced by its offset in the same way.
            const auto currentText = [&](std::int64_t counter, std::int64_t offset) {
                const double bytes = static_cast<double>(counter) - static_cast<double>(offset);
                return FormatTransfer(FinaliseTransfer(bytes, true), store().Settings.UnitTransferCurrent, locale);
            };
            main->ShowCurrent(currentText(m.BytesRcvdCurrent, m.BytesRcvdOffset),
                              currentText(m.BytesSentCurrent, m.BytesSentOffset),
                              FinaliseTime(Fixed64::fromInt(m.DurationCurrent) - Fixed64::fromInt(m.DurationOffset)));
        }
    });
}

} // namespace nettal
