#pragma once

#include <QDate>
#include <QDateTime>

#include <chrono>
#include <cstdint>

namespace nettal {

// Local wall-clock time and a monotonic clock for durations; replaceable so tests can move
// time. The wall clock may step (NTP, a manual change); the monotonic one never goes back.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds from an arbitrary start; only differences mean anything.
    virtual std::int64_t monotonicMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace nettal
