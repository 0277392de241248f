#include "ui/history/history_import.h"

#include "core/run_time_error.h"
#include "core/texts.h"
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

QList<RecordGap> ReadHistoryRecords(const QString& file, HistoryData& data)
{
    data.HistoryEntries.clear();
    data.DistinctIPAddresses.clear();
    // As far as keys are there: a count beyond them names no records, and keys beyond a gap
    // (where a count missing or damaged stops) name records all the same.
    const std::int32_t last = HighestRecordKey(file);
    data.HistoryEntries.reserve(RecordsTheFileCanHold(file, last));
    QSet<QString> seen;
    QList<RecordGap> gaps;
    for (std::int64_t k = 1; k <= last; ++k) {
        const auto record = static_cast<std::int32_t>(k);
        if (GetDate(file, record).isEmpty()) {
            if (!gaps.isEmpty() && gaps.back().last == record - 1)
                gaps.back().last = record;
            else
                gaps.append({record, record});
            continue;
        }
        HistoryEntry entry;
        entry.Record = record;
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
    return gaps;
}

QStringList RecordGapLines(const QList<RecordGap>& gaps, std::int32_t highest)
{
    if (gaps.isEmpty())
        return {};
    QStringList ranges;
    for (const RecordGap& gap : gaps)
        ranges << (gap.first == gap.last ? QString::number(gap.first)
                                         : QString::number(gap.first) + QLatin1Char('-') + QString::number(gap.last));
    // A file damaged all over must not give a box taller than the screen.
    constexpr qsizetype Shown = 10;
    QString list = QStringList(ranges.mid(0, Shown)).join(QStringLiteral(", "));
    if (ranges.size() > Shown)
        list += HistoryText::tr(" and %1 more").arg(ranges.size() - Shown);
    return {HistoryText::tr("Warning: The INI-file lacks the \"DateStamp\" entries of records %1 (of %2).")
                .arg(list)
                .arg(highest),
            HistoryText::tr("All records that are there have been imported under their own numbers.")};
}

} // namespace nettal
