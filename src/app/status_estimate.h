#pragma once

// The part of the status line about the current period of the periodic reset: what the
// totals since the last reset come to at its end, and with a transfer limit what is left
// and how much a day may use.

#include "app/status_snapshot.h"

#include <QDateTime>
#include <QString>

namespace nettal {

// "estimated 15.5 GiB by 2024-04-30 (5.9 GiB left, 203.4 MiB a day)"; empty when the reset
// is off, runs per day, is overdue, or the file cannot be read.
QString StatusEstimatePart(const StatusSnapshot& status, const QString& file, const QDateTime& now);

} // namespace nettal
