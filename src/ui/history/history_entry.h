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
};

// What the history window holds from one import to the next. Record k is HistoryEntries[k - 1].
struct HistoryData {
    QList<HistoryEntry> HistoryEntries;
    QStringList DistinctIPAddresses;
    bool DataImported = false;
    qint32 StartRecord = 0;
    qint32 StopRecord = 0;
};

} // namespace nettal
