#pragma once

// One poll of the active connections and the accounting of their counters.

#include "monitor/ras/ras_api.h"

#include <cstdint>

namespace nettal {

void timUpdateStats_Timer();
bool UpdateStats();
bool HandleOnline(std::int32_t index, const ras::RAS_STATS64& stats);
bool HandleOffline();
// Forgets which connection the counters belong to (start of a program run, tests).
void ResetPollState();

} // namespace nettal
