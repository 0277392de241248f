/*
 * Compares a status snapshot with the limits that are on and turns the result into one printed
 * line and an exit status. RunCheck takes the snapshot from a running instance or else from the
 * files, hands it to CheckStatus and prints what that returns. CheckStatus itself reads and prints
 * nothing, so its verdict depends on the snapshot alone.
 */
#include "app/check_command.h"

#include "app/status_command.h"
#include "core/texts.h"

#include <QStringList>

#include <cstdint>
#include <limits>

#include <cstdio>

namespace nettal {

namespace {

QString Percent(double share) { return QString::number(share * 100, 'f', 0) + QLatin1Char('%'); }

} // namespace

LimitCheck CheckStatus(const StatusSnapshot& s)
{
    LimitCheck check;
    QStringList parts;
    if (s.transferLimit) {
        const std::optional<Fixed64> both = Fixed64::checkedSum(s.rcvdTotal, s.sentTotal);
        // A sum too large for Fixed64 is shown as the largest value and counts as over, whatever
        // the limit.
        const Fixed64 used = both.value_or(Fixed64::fromRaw(std::numeric_limits<std::int64_t>::max()));
        const bool over = !both || used > *s.transferLimit;
        QString share;
        // A limit of zero gets no percentage, as it would be a division by zero; any use at all is
        // then over it.
        if (*s.transferLimit > Fixed64())
            share = Percent(used.toDouble() / s.transferLimit->toDouble());
        if (over) {
            check.code = CheckReached;
            QString text = StatusText::tr("transfer limit reached: %1 of %2")
                               .arg(StatusBytes(used), StatusBytes(*s.transferLimit));
            if (!share.isEmpty())
                text += QStringLiteral(" (%1)").arg(share);
            parts << text;
        } else {
            // Not negative here, since the use is at most the limit; a use equal to the limit is
            // still under it, with 100% and nothing left.
            const QString left = StatusBytes(*s.transferLimit - used);
            parts << (share.isEmpty() ? StatusText::tr("under the transfer limit: %1 of %2 (%3 left)")
                                            .arg(StatusBytes(used), StatusBytes(*s.transferLimit), left)
                                      : StatusText::tr("under the transfer limit: %1 of %2 (%3, %4 left)")
                                            .arg(StatusBytes(used), StatusBytes(*s.transferLimit), share, left));
        }
    }
    if (s.durationLimit) {
        const bool over = s.durationTotal > *s.durationLimit;
        const QString share = *s.durationLimit > Fixed64()
            ? Percent(s.durationTotal.toDouble() / s.durationLimit->toDouble())
            : QString();
        // Set only when over, so that a transfer limit found exceeded above keeps its code when
        // the online time is still under its own.
        if (over)
            check.code = CheckReached;
        QString text = over ? StatusText::tr("online-time limit reached: %1 of %2")
                            : StatusText::tr("under the online-time limit: %1 of %2");
        text = text.arg(StatusDuration(s.durationTotal), StatusDuration(*s.durationLimit));
        if (!share.isEmpty())
            text += QStringLiteral(" (%1)").arg(share);
        parts << text;
    }
    check.line = parts.isEmpty() ? StatusText::tr("no limit is on") : parts.join(QStringLiteral("; "));
    return check;
}

int RunCheck(const QString& file)
{
    // The running instance's totals are the newest; without its answer the files' are at most
    // the journal's interval behind.
    const InstanceAnswer answer = AskInstance(file);
    StatusSnapshot status = answer.status;
    QString error;
    // The files are read only when no instance answered; they then fill the status that is judged
    // below.
    if (answer.kind != InstanceAnswer::Kind::Answered && !StatusFromFiles(file, status, error)) {
        std::fprintf(stderr, "nettal: %s\n", error.toLocal8Bit().constData());
        return CheckFailed;
    }
    const LimitCheck check = CheckStatus(status);
    const QByteArray line = (check.line + QLatin1Char('\n')).toLocal8Bit();
    // The output is buffered, so a full disk may show only at the flush; a line that did not get
    // out must not pass for a verdict.
    const bool written = std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout)
            == static_cast<std::size_t>(line.size())
        && std::fflush(stdout) == 0;
    return written ? check.code : CheckFailed;
}

} // namespace nettal
