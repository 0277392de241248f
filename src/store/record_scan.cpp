#include "store/record_scan.h"

#include "store/profile_file.h"

namespace nettal {

void ScanRecords(const QString& file, std::int32_t last, const std::function<bool(const ScannedRecord&)>& visit)
{
    ScannedRecord record;
    for (std::int32_t k = 1; k > 0 && k <= last; ++k) {
        record.k = k;
        record.values = ReadRecord(file, k);
        record.sectionFound = !record.values.section.isEmpty() && ProfileSectionExists(record.values.section, file);
        if (!visit(record))
            return;
    }
}

} // namespace nettal
