#pragma once

// Which properties of the bus status a refresh signals: a change of state at once, the moving
// counters at most every interval (and along with a change of state, so both agree).

#include <QString>
#include <QVariantMap>

#include <cstdint>

namespace nettal {

// The figures that move at every poll while a line is up; the rest is state.
bool IsMovingCounter(const QString& property);

class StatusChanges {
public:
    StatusChanges(std::int64_t counterIntervalMs, QVariantMap told, std::int64_t nowMs);
    // What to put into PropertiesChanged for the properties as they are now (empty: nothing).
    QVariantMap next(const QVariantMap& now, std::int64_t nowMs);
    // True when counters that moved would be told now.
    bool countersDue(std::int64_t nowMs) const { return nowMs - countersToldAtMs_ >= intervalMs_; }

private:
    std::int64_t intervalMs_;
    QVariantMap told_;
    std::int64_t countersToldAtMs_;
};

} // namespace nettal
