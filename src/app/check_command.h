#pragma once

// "--check": whether a limit that is on is exceeded, for a script to act on by the exit
// status, with one line saying which limit and how far.

#include "app/status_snapshot.h"

#include <QString>

namespace nettal {

// The exit statuses of --check.
inline constexpr int CheckUnder = 0; // under every limit that is on, or none is on
inline constexpr int CheckReached = 1; // the transfer or the online-time limit is exceeded
inline constexpr int CheckFailed = 2; // a file that cannot be read, a wrong command line

struct LimitCheck {
    int code = CheckUnder;
    QString line; // "transfer limit reached: 10.3 GiB of 10.0 GiB (103%)"
};

// Judged as the limit check of the running program judges it (strictly over the limit).
LimitCheck CheckStatus(const StatusSnapshot& status);

// Checks the totals of the instance running on `file`, or those of the file and its journal,
// and prints the line; the exit status.
int RunCheck(const QString& file);

} // namespace nettal
