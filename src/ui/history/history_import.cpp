/*
 * Reads the transfer records of a history file into HistoryData and words the warning about
 * numbers that have none. ReadHistoryRecords empties the old lists, scans up to the highest key
 * found, and sorts each number into either an entry or a gap. Dates, times and addresses pass
 * through SharedTexts on the way. DataImported and the record range are left to the caller.
 * RecordGapLines turns the gaps into message lines.
 */
#include "ui/history/history_import.h"

#include "core/run_time_error.h"
#include "core/texts.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/record_scan.h"
#include "store/transfer_records.h"
#include "ui/history/shared_texts.h"

#include <algorithm>

namespace nettal {

namespace {

// The fewest bytes a record takes in the file: its "DateStampk=|" line.
constexpr std::int64_t MinimumRecordBytes = 12;

// Limits the reservation by the file size, so one stray high key cannot claim huge memory: 1200
// bytes hold at most 100 records, even if the highest key is 1000000. Without a stamp the result
// is 0 for such a key, and the list simply grows as needed.
qsizetype RecordsTheFileCanHold(const QString& file, std::int32_t n)
{
    const auto stamp = platform().fileSystem->stamp(file);
    const std::int64_t size = stamp ? stamp->size : 0;
    return static_cast<qsizetype>(std::min<std::int64_t>(n, std::max<std::int64_t>(size, 0) / MinimumRecordBytes));
}

} // namespace

// Cuts at the first bar, so any later ones stay in the time. Without a bar both outputs keep their
// old values, and the reader raises an error.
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
    SharedTexts dates;
    SharedTexts times;
    SharedTexts addresses;
    QList<RecordGap> gaps;
    QString date;
    QString time;
    ScanRecords(file, last, [&](const ScannedRecord& record) {
        const RecordValues& values = record.values;
        if (values.name.isEmpty()) {
            // A number directly after the last gap extends it; this relies on ascending numbers.
            // Missing 4, 5, 6 and 9 give the gaps 4-6 and 9-9.
            if (!gaps.isEmpty() && gaps.back().last == record.k - 1)
                gaps.back().last = record.k;
            else
                gaps.append({record.k, record.k});
            return true;
        }
        if (!SplitSectionName(values.name, date, time))
            raiseInvalidCall();
        HistoryEntry entry;
        // Kept because positions shift after a gap: with 4 to 6 missing, record 7 is the fourth
        // entry but is still shown as 7.
        entry.Record = record.k;
        entry.Sent = values.sent;
        entry.Rcvd = values.rcvd;
        entry.Duration = values.duration;
        entry.Date = dates.shared(date);
        entry.Time = times.shared(time);
        bool firstSeen = false;
        entry.IPAddress = addresses.shared(values.ipAddress, &firstSeen);
        // Each address is listed once, in the order of first appearance.
        if (firstSeen)
            data.DistinctIPAddresses.append(entry.IPAddress);
        data.HistoryEntries.append(std::move(entry));
        return true;
    });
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
    // Counts the ranges left out, not their records: 13 ranges show ten and " and 3 more".
    if (ranges.size() > Shown)
        list += HistoryText::tr(" and %1 more").arg(ranges.size() - Shown);
    return {HistoryText::tr("Warning: The INI-file lacks the \"DateStamp\" entries of records %1 (of %2).")
                .arg(list)
                .arg(highest),
            HistoryText::tr("All records that are there have been imported under their own numbers.")};
}

} // namespace nettal
