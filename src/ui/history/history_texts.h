#pragma once

// The texts the history window shows for a record: log cells, range boxes, details box.

#include "ui/history/history_entry.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace nettal {

// The columns of the complete log.
enum LogColumn { LogId, LogDate, LogTime, LogDuration, LogSent, LogRcvd, LogIPAddress, LogColumnCount };

QString LogColumnHeader(int column);
// The cell of record k: placeholders for an empty date, time or IP text.
QString LogCellText(std::int32_t k, const HistoryEntry& entry, int column);
// A byte count as a plain decimal number without digit grouping.
QString PlainNumber(Fixed64 value);
// "12.) d/t (01:02:05:123) S:1024; R:2048 (IP: a)"
QString RangeBoxText(std::int32_t k, const HistoryEntry& entry);
// The nine lines of the details box of record k.
QStringList RecordDetailsLines(std::int32_t k, const HistoryEntry& entry);

} // namespace nettal
