#pragma once

#include "store/fixed64.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nettal {

// One imported transfer record, values exactly as read.
struct HistoryEntry {
    QString Date;
    QString Time;
    Fixed64 Sent;
    Fixed64 Rcvd;
    Fixed64 Duration;
    QString IPAddress;
    // The record's number in the file; 0 means its position in the list (a gap in the
    // file's record chain makes the two differ).
    qint32 Record = 0;
};

// The number the record is shown with: its number in the file.
inline qint32 RecordId(qint32 position, const HistoryEntry& entry)
{
    return entry.Record > 0 ? entry.Record : position;
}

// What the history window holds from one import to the next. Record k is HistoryEntries[k - 1].
struct HistoryData {
    QList<HistoryEntry> HistoryEntries;
    QStringList DistinctIPAddresses;
    bool DataImported = false;
    qint32 StartRecord = 0;
    qint32 StopRecord = 0;
};

} // namespace nettal
