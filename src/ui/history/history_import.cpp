#include "ui/history/history_import.h"

#include "app/core/run_time_error.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/transfer_records.h"

#include <QSet>

#include <algorithm>

namespace nettal {

namespace {

// The fewest bytes a record takes in the file: its "DateStampk=|" line.
constexpr std::int64_t MinimumRecordBytes = 12;

qsizetype RecordsTheFileCanHold(const QString& file, std::int32_t n)
{
    const auto stamp = platform().fileSystem->stamp(file);
    const std::int64_t size = stamp ? stamp->size : 0;
    return static_cast<qsizetype>(std::min<std::int64_t>(n, std::max<std::int64_t>(size, 0) / MinimumRecordBytes));
}

} // namespace

bool SplitSectionName(const QString& name, QString& date, QString& time)
{
    const qsizetype bar = name.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return false;
    date = name.left(bar);
    time = name.mid(bar + 1);
    return true;
}

void ReadHistoryRecords(const QString& file, std::int32_t n, HistoryData& data)
{
    data.HistoryEntries.clear();
    data.DistinctIPAddresses.clear();
    data.HistoryEntries.reserve(RecordsTheFileCanHold(file, n));
    QSet<QString> seen;
    for (std::int64_t k = 1; k <= n; ++k) {
        const auto record = static_cast<std::int32_t>(k);
        HistoryEntry entry;
        entry.Sent = GetBytesSent(file, record);
        entry.Rcvd = GetBytesRcvd(file, record);
        entry.Duration = GetDuration(file, record);
        entry.IPAddress = GetIPAddress(file, record);
        if (!SplitSectionName(GetDate(file, record), entry.Date, entry.Time))
            raiseInvalidCall();
        if (!entry.IPAddress.isEmpty() && !seen.contains(entry.IPAddress)) {
            seen.insert(entry.IPAddress);
            data.DistinctIPAddresses.append(entry.IPAddress);
        }
        data.HistoryEntries.append(std::move(entry));
    }
}

} // namespace nettal
