/*
 * Splits the properties that differ from what was last told into state and moving counters, and
 * releases the counters only when they are due or a state change goes out.
 */
#include "app/status_changes.h"

#include <utility>

namespace nettal {

bool IsMovingCounter(const QString& property)
{
    // This name shares the "Duration" prefix but is a setting, so it counts as state.
    return property != QLatin1String("DurationLimitMs")
        && (property.startsWith(QLatin1String("Bytes")) || property.startsWith(QLatin1String("Duration")));
}

StatusChanges::StatusChanges(std::int64_t counterIntervalMs, QVariantMap told, std::int64_t nowMs)
    : intervalMs_(counterIntervalMs), told_(std::move(told)), countersToldAtMs_(nowMs)
{
}

QVariantMap StatusChanges::next(const QVariantMap& now, std::int64_t nowMs)
{
    QVariantMap state;
    QVariantMap counters;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (told_.value(it.key()) != it.value())
            (IsMovingCounter(it.key()) ? counters : state).insert(it.key(), it.value());
    QVariantMap changed = state;
    if (!counters.isEmpty() && (!state.isEmpty() || countersDue(nowMs))) {
        changed.insert(counters);
        countersToldAtMs_ = nowMs;
    }
    // Counters held back are not recorded, so they still differ at a later call.
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        told_.insert(it.key(), it.value());
    return changed;
}

} // namespace nettal
