#pragma once

#include <QByteArrayView>

#include <optional>

namespace nettal {

// The fields of /proc/PID/stat a liveness check needs.
struct ProcStat {
    char state = 0; // field 3: R, S, D, T, t, Z, X, ...
    qint64 start = 0; // field 22: the start time in clock ticks since boot
};

// nullopt when the text is not a whole stat line. The process name in parentheses may hold
// blanks and parentheses itself, so the fields are taken after the last ')'.
std::optional<ProcStat> ParseProcStat(QByteArrayView text);

// A zombie (Z) or a dead process (X) has its id and start time still but runs no more.
inline bool StillRuns(const ProcStat& stat) { return stat.state != 'Z' && stat.state != 'X'; }

} // namespace nettal
