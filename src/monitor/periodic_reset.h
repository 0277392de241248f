#pragma once

namespace nettal {

// ResetTransfers lives with the monitor state (store/transfer_accounting.h).
void ResetTransfersRequest();
void CheckReset();

} // namespace nettal
