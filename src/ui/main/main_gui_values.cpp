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
#include "ui/main/widget_setters.h"

#include <QLineEdit>

namespace nettal {

void UpdateValuesInGUI(bool totals, bool current, bool clear)
{
    Guarded("UpdateValuesInGUI", [&] {
        if (!totals && !current && !clear)
            return;
        frmMain* main = RequireForm(forms().main);
        if (main->HoldsValuesBack()) {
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
            SetTextIfChanged(main->txtBytesRcvdTotal, totalText(m.RecordedRcvd()));
            SetTextIfChanged(main->txtBytesSentTotal, totalText(m.RecordedSent()));
            SetTextIfChanged(main->txtDurationTotal, FinaliseTime(m.RecordedDuration()));
        }
        if (clear) {
            // A plain "0" whatever the unit's format would make of zero.
            SetTextIfChanged(main->txtBytesRcvd, QStringLiteral("0"));
            SetTextIfChanged(main->txtBytesSent, QStringLiteral("0"));
            SetTextIfChanged(main->txtDurationCurrent, QStringLiteral("00:00:00:000"));
        } else if (current) {
            const auto currentText = [&](std::int64_t counter, std::int64_t offset) {
                const double bytes = static_cast<double>(counter) - static_cast<double>(offset);
                return FormatTransfer(FinaliseTransfer(bytes, true), store().Settings.UnitTransferCurrent, locale);
            };
            SetTextIfChanged(main->txtBytesRcvd, currentText(m.BytesRcvdCurrent, m.BytesRcvdOffset));
            SetTextIfChanged(main->txtBytesSent, currentText(m.BytesSentCurrent, m.BytesSentOffset));
            SetTextIfChanged(main->txtDurationCurrent,
                             FinaliseTime(Fixed64::fromInt(m.DurationCurrent) - Fixed64::fromInt(m.DurationOffset)));
        }
    });
}

} // namespace nettal
