#pragma once

// Reading transfer records of a settings file into the history window's data.

#include "ui/history/history_entry.h"

#include <QString>

#include <cstdint>

namespace nettal {

// Splits a record's section name at its first "|"; false when it holds none.
bool SplitSectionName(const QString& name, QString& date, QString& time);

// Replaces the entries and the distinct IP texts by records 1 to n of the file, in order.
// The entries grow as records are read, so a count the file cannot hold costs nothing; a
// section name without "|" (a missing record too) raises the invalid-call error and leaves
// the entries read before it.
void ReadHistoryRecords(const QString& file, std::int32_t n, HistoryData& data);

} // namespace nettal
