/*
 * Folds the monitoring counters into their totals and, on a full reset, clears the totals too,
 * marks the reset as unrecorded for SaveState and counts it in the store's private slots.
 */
#include "store/transfer_accounting.h"

#include "core/error_report.h"
#include "store/monitor_state.h"
#include "store/store_state.h"

namespace nettal {

namespace {
struct ResetCounter {
    unsigned long long resetCount = 0;
};
ResetCounter& resets() { return store().internals.get<ResetCounter>(); }
} // namespace

unsigned long long TransferResetCount() { return resets().resetCount; }

void ResetTransfers(bool all)
{
    Guarded("ResetTransfers", [&] {
        MonitorStateRecord& m = store().MonitorState;
        // All three values are taken before the first field changes, so none is worked out from
        // counters that are already half folded.
        const Fixed64 rcvd = m.RecordedRcvd();
        const Fixed64 sent = m.RecordedSent();
        const Fixed64 duration = m.RecordedDuration();
        m.BytesRcvdTotal = rcvd;
        m.BytesSentTotal = sent;
        m.DurationTotal = duration;
        m.BytesRcvdCurrent = m.BytesSentCurrent = m.DurationCurrent = 0;
        m.BytesRcvdOffset = m.BytesSentOffset = m.DurationOffset = 0;
        if (all) {
            m.BytesRcvdTotal = m.BytesSentTotal = m.DurationTotal = Fixed64();
            m.ResetNotRecorded = true;
            ++resets().resetCount;
        }
    });
}

} // namespace nettal
