/*
 * Cuts a stat line into blank-separated fields and gives a result only when both state and start
 * time parse.
 */
#include "platform/proc_stat.h"

#include <QByteArray>
#include <QList>

namespace nettal {

std::optional<ProcStat> ParseProcStat(QByteArrayView text)
{
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0 || close + 2 >= text.size() || text[close + 1] != ' ')
        return std::nullopt;
    const QList<QByteArray> fields = text.sliced(close + 2).toByteArray().trimmed().split(' ');
    // The list begins at field 3, so field 22 is fields[19] and 20 entries are needed.
    if (fields.size() < 20 || fields[0].size() != 1)
        return std::nullopt;
    bool ok = false;
    const qint64 start = fields[19].toLongLong(&ok);
    if (!ok || start < 0)
        return std::nullopt;
    return ProcStat{fields[0][0], start};
}

} // namespace nettal
