#pragma once

// Every transfer record of a file, one after the other, for the readers that want them all
// (the history import, the usage report): a record read through the readers one by one would
// look up its section anew, and the file need not be held parsed for it.

#include "store/record_reader.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace nettal {

struct ScannedRecord {
    std::int32_t k = 0;
    RecordValues values; // as ReadRecord(file, k) gives them
    bool sectionFound = false; // the file holds the section values.section names
};

// Calls `visit` for k = 1 to `last` in order, each record as ReadRecord reads it, until
// `visit` returns false.
void ScanRecords(const QString& file, std::int32_t last, const std::function<bool(const ScannedRecord&)>& visit);

} // namespace nettal
