#pragma once

// The transfer records and their readers.

#include "store/fixed64.h"

#include <QString>

#include <cstdint>

namespace nettal {

bool LoadState();
bool SaveState();
std::int32_t GetNumRecords();
Fixed64 GetBytes(const QString& key, std::int32_t k);
Fixed64 GetBytesSent(std::int32_t k);
Fixed64 GetBytesRcvd(std::int32_t k);
Fixed64 GetDuration(std::int32_t k);
QString GetIPAddress(std::int32_t k);
QString GetDate(std::int32_t k);

} // namespace nettal
