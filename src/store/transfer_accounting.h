#pragma once

namespace nettal {

// The fold (all = false: each total takes its recorded value, current and offset become 0)
// and the reset (all = true: the fold, then the totals become 0). TickerLast is not touched.
void ResetTransfers(bool all);

// How many resets (all = true) have run in this process; the poll compares it to notice a
// reset made between its own steps.
unsigned long long TransferResetCount();

} // namespace nettal
