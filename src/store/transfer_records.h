#pragma once

// The transfer records and their readers.

#include "store/fixed64.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace nettal {

// The settings key that names record k: "DateStamp" and the number.
QByteArray DateStampKey(std::int32_t k);

bool LoadState();
bool SaveState();
std::int32_t GetNumRecords();
Fixed64 GetBytes(const QString& key, std::int32_t k);
Fixed64 GetBytesSent(std::int32_t k);
Fixed64 GetBytesRcvd(std::int32_t k);
Fixed64 GetDuration(std::int32_t k);
QString GetIPAddress(std::int32_t k);
QString GetDate(std::int32_t k);

// The same readers for a file named by the caller (the history imports another file without
// changing the one the program uses). An empty file name reads as no file.
std::int32_t GetNumRecords(const QString& file);
Fixed64 GetBytes(const QString& file, const QString& key, std::int32_t k);
Fixed64 GetBytesSent(const QString& file, std::int32_t k);
Fixed64 GetBytesRcvd(const QString& file, std::int32_t k);
Fixed64 GetDuration(const QString& file, std::int32_t k);
QString GetIPAddress(const QString& file, std::int32_t k);
QString GetDate(const QString& file, std::int32_t k);

// The highest k of the DateStamp keys the file holds (0 when none), found by looking at the
// keys themselves: a chain with a gap has records beyond the count that stops at the gap.
std::int32_t HighestRecordKey(const QString& file);

// Appends a record named by `moment` after the newest one of the file named by IniFileName,
// with its bookkeeping; false at the first write that fails. Raises when the count is full.
bool AppendTransferRecord(const QDateTime& moment, Fixed64 sent, Fixed64 rcvd, Fixed64 duration,
                          const QString& ipAddress);

} // namespace nettal
