#pragma once

// The period report as a table for people and as CSV in the history export's conventions.

#include "usage/period_report.h"

#include <QByteArray>

namespace nettal {

QByteArray PeriodReportText(const PeriodReport& report);
QByteArray PeriodReportCsv(const PeriodReport& report);

} // namespace nettal
