#pragma once

// Reading transfer records of a settings file into the history window's data.

#include "ui/history/history_entry.h"

#include <QString>

#include <cstdint>

namespace nettal {

// Splits a record's section name at its first "|"; false when it holds none.
bool SplitSectionName(const QString& name, QString& date, QString& time);

// Record numbers the file's chain lacks, as ranges first..last.
struct RecordGap {
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool operator==(const RecordGap&) const = default;
};

// Replaces the entries and the distinct IP texts by the records of the file, in order: 1 up to
// the highest DateStamp key present. A record whose DateStamp key is missing is
// left out and named in the result, so the records after a gap stay reachable; each entry
// keeps its number in the file. The entries grow as records are read, so a count the file
// cannot hold costs nothing; a section name without "|" raises the invalid-call error and
// leaves the entries read before it.
QList<RecordGap> ReadHistoryRecords(const QString& file, HistoryData& data);

// The warning about the gaps, told once per import; empty without gaps.
QStringList RecordGapLines(const QList<RecordGap>& gaps, std::int32_t highest);

} // namespace nettal
