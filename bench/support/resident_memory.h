#pragma once

// The probes' own memory figures: the peak so far and what is resident now, in kB.

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

namespace nettal {

inline long PeakResidentKb()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// 0 when /proc cannot tell.
inline long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace nettal
