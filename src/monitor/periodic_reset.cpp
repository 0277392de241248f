#include "monitor/periodic_reset.h"

#include "calendar/date_calc.h"
#include "core/error_report.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_accounting.h"

namespace nettal {

namespace {

MsgAnswer ask(const QStringList& lines)
{
    if (MessageBoxes* boxes = platform().messageBoxes)
        return boxes->show(lines, MsgButtons::YesNo, MsgIcon::Question);
    return MsgAnswer::No;
}

bool isDayPeriod(std::uint8_t code) { return code == MiddleOfDay || code == EndOfDay; }

} // namespace

void ResetTransfersRequest()
{
    Guarded("ResetTransfersRequest", [&] {
        if (ask({MonitorText::tr("Are you really sure you want to reset the (overall) values?")}) == MsgAnswer::Yes) {
            ResetTransfers(true);
            // At once: a journal of the totals before would bring them back after a kill.
            WriteCrashJournal();
        }
    });
}

void CheckReset()
{
    Guarded("CheckReset", [&] {
        if (store().Settings.TransferResetEnable == 0)
            return;
        const QDate today = CalendarClock().today();
        const std::optional<QDate> boundary =
            DateCalc(store().Settings.TransferReset, store().Settings.TransferResetLast.date());
        if (!boundary)
            return;
        // The day rule answers today exactly when its time has come; the others name the
        // boundary day itself, which must have passed.
        const bool due = isDayPeriod(store().Settings.TransferReset) ? *boundary == today : today > *boundary;
        if (!due)
            return;
        const QDateTime resetMoment(today, QTime(0, 0));
        if (store().Settings.TransferResetBackup != 0 && !BackupINIFile(resetMoment)) {
            const QStringList question{
                MonitorText::tr("The criteria to reset the transfer records has been reached."),
                MonitorText::tr("However - An error occured while trying to create the backup-file."),
                MonitorText::tr("Do you want to reset the transfers recorded anyway?"),
            };
            if (ask(question) == MsgAnswer::No)
                return;
        }
        ResetTransfers(true);
        store().Settings.TransferResetLast = resetMoment;
        // The journal of the new period, at once (it names the reset moment).
        WriteCrashJournal();
    });
}

} // namespace nettal
