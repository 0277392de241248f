#pragma once

// One poll of the active connections and the accounting of their counters.

#include "monitor/ras/ras_api.h"

#include <QString>

#include <cstdint>

namespace nettal {

void timUpdateStats_Timer();
bool UpdateStats();
bool HandleOnline(std::int32_t index, const ras::RAS_STATS64& stats);
bool HandleOffline();
// The program dials this entry now; then it dialled this connection (0: none came up). Its
// connection counts from its start, without the first-poll question.
void NoteDialling(const QString& entryName);
void NoteDialledHere(ras::HRASCONN id);
// Forgets which connection the counters belong to (start of a program run, tests).
void ResetPollState();

} // namespace nettal
