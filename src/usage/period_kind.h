#pragma once

// The periods the usage is totalled by: calendar days, weeks, months and years, and the
// billing period the periodic reset of the totals follows.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace nettal {

enum class PeriodKind : std::uint8_t { Day, Week, Month, Year, Billing };

inline constexpr PeriodKind AllPeriodKinds[] = {PeriodKind::Day, PeriodKind::Week, PeriodKind::Month, PeriodKind::Year,
                                                PeriodKind::Billing};

// The name on the command line and in the JSON report: "day", "week", "month", "year", "billing".
QString PeriodKindName(PeriodKind kind);
std::optional<PeriodKind> PeriodKindFromName(QStringView name);
// The name the user reads in the history window ("Day", ..., "Billing period"), translated.
QString PeriodKindTitle(PeriodKind kind);

} // namespace nettal
