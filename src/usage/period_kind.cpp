/*
 * Maps each period kind to a fixed name for machine use and to a translated title for display, and
 * finds the kind for a given name by comparing it with those same fixed names, so the two
 * directions cannot drift apart.
 */
#include "usage/period_kind.h"

#include <QCoreApplication>

namespace nettal {

QString PeriodKindName(PeriodKind kind)
{
    switch (kind) {
    case PeriodKind::Day: return QStringLiteral("day");
    case PeriodKind::Week: return QStringLiteral("week");
    case PeriodKind::Month: return QStringLiteral("month");
    case PeriodKind::Year: return QStringLiteral("year");
    // Billing shares the return after the switch, which also gives out-of-range values a result.
    case PeriodKind::Billing: break;
    }
    return QStringLiteral("billing");
}

std::optional<PeriodKind> PeriodKindFromName(QStringView name)
{
    for (const PeriodKind kind : AllPeriodKinds)
        if (name == PeriodKindName(kind))
            return kind;
    return std::nullopt;
}

QString PeriodKindTitle(PeriodKind kind)
{
    switch (kind) {
    case PeriodKind::Day: return QCoreApplication::translate("PeriodKind", "Day");
    case PeriodKind::Week: return QCoreApplication::translate("PeriodKind", "Week");
    case PeriodKind::Month: return QCoreApplication::translate("PeriodKind", "Month");
    case PeriodKind::Year: return QCoreApplication::translate("PeriodKind", "Year");
    case PeriodKind::Billing: break;
    }
    return QCoreApplication::translate("PeriodKind", "Billing period");
}

} // namespace nettal
