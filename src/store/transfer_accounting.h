#pragma once

namespace nettal {

// The fold (all = false: each total takes its recorded value, current and offset become 0)
// and the reset (all = true: the fold, then the totals become 0). TickerLast is not touched.
void ResetTransfers(bool all);

} // namespace nettal
