#pragma once

#include <QDate>
#include <QDateTime>

namespace nettal {

// Local wall-clock time; replaceable so tests can move time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace nettal
