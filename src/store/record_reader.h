#pragma once

// One transfer record read as a whole. The readers of the history ask for the values of a
// record one after the other; the record read last is kept while the file is unchanged, so
// the others cost no lookups of their own.

#include "store/fixed64.h"

#include <QByteArray>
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

} // namespace nettal
