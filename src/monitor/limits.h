#pragma once

namespace nettal {

// The transfer ticker and the transfer and duration limits, checked after every online poll.
void CheckLimits();

} // namespace nettal
