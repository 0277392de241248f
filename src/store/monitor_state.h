#pragma once

#include "store/fixed64.h"

#include <QString>

#include <cstdint>

namespace nettal {

// Counters and flags of monitoring. Current and offset counters are 64-bit: a modern link
// carries more than 2 GiB on one connection.
struct MonitorStateRecord {
    std::int64_t BytesRcvdCurrent = 0;
    std::int64_t BytesSentCurrent = 0;
    std::int64_t DurationCurrent = 0;
    std::int64_t BytesRcvdOffset = 0;
    std::int64_t BytesSentOffset = 0;
    std::int64_t DurationOffset = 0;
    Fixed64 BytesRcvdTotal;
    Fixed64 BytesSentTotal;
    Fixed64 DurationTotal;
    Fixed64 TickerLast;
    bool MonitoringActive = false;
    bool ConnectionActive = false;
    bool FirstPoll = true;
    bool DialedHere = false;
    bool LimitWarningArmed = true;
    // A reset cleared the totals since the newest record was written or loaded: the next save
    // records the totals even when they are 0, so the reset is not undone at the next start.
    bool ResetNotRecorded = false;
    QString HostName;
    QString IPAddress;

    // Total + Current - Offset, the recorded value of each quantity.
    Fixed64 RecordedRcvd() const
    {
        return BytesRcvdTotal + Fixed64::fromInt(BytesRcvdCurrent) - Fixed64::fromInt(BytesRcvdOffset);
    }
    Fixed64 RecordedSent() const
    {
        return BytesSentTotal + Fixed64::fromInt(BytesSentCurrent) - Fixed64::fromInt(BytesSentOffset);
    }
    Fixed64 RecordedDuration() const
    {
        return DurationTotal + Fixed64::fromInt(DurationCurrent) - Fixed64::fromInt(DurationOffset);
    }
};

} // namespace nettal
