#pragma once

// One transfer record read as a whole. The readers of the history ask for the values of a
// record one after the other; the record read last is kept while the file is unchanged, so
// the others cost no lookups of their own.

#include "store/fixed64.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace nettal {

struct RecordValues {
    QString name; // the section name (date and time); empty when there is no record k
    QByteArray section; // the same name as the bytes DateStamp k holds
    Fixed64 sent;
    Fixed64 rcvd;
    Fixed64 duration;
    QString ipAddress;
    // The key of the first of Sent, Rcvd, Duration that is there but is not a number that
    // fits (read as 0 above); null when all are numbers or missing.
    const char* notANumber = nullptr;
};

// Record k of the file, read with the typed readers of the settings.
const RecordValues& ReadRecord(const QString& file, std::int32_t k);

// The keys of a record section in the order RecordFromValues takes their values.
inline constexpr QByteArrayView RecordKeys[] = {"Sent", "Rcvd", "Duration", "IPAddress"};
// The record named by `section` (the DateStamp key's value as the readers read it) with the
// values of RecordKeys as GetPrivateProfileValues gives them.
RecordValues RecordFromValues(QByteArrayView section, const QByteArrayView (&raw)[4]);

} // namespace nettal
