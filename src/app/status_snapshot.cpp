/*
 * Collects the figures of the monitor into a StatusSnapshot and turns it into the forms that leave
 * the program: the property map for the bus, a line of text and JSON. RunningStatus reads the
 * shared store inside the running program. StatusProperties and StatusFromProperties are the two
 * ends of the transfer over the bus, so they have to agree on each key and on -1 for a limit that
 * is off. The line and the JSON work from the snapshot alone, whether it came from an instance or
 * from the files.
 */
#include "app/status_snapshot.h"

#include "core/texts.h"
#include "store/monitor_state.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "usage/json_writer.h"

#include <QCoreApplication>

namespace nettal {

namespace {

// The bus, the line and the JSON's properties count in whole bytes and milliseconds, so a fraction
// is dropped, not rounded.
qint64 Whole(Fixed64 value) { return value.truncated(); }

} // namespace

// Divides by 1024 until the value is below 1024: 1023 gives "1023 B", 1536 gives "1.5 KiB".
QString StatusBytes(Fixed64 value)
{
    static const char* const units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    double v = value.toDouble();
    int unit = 0;
    // Index 4 is the last unit, so larger values stay in TiB: 2048 TiB shows as "2048.0 TiB". A
    // negative value never enters the loop and shows in bytes.
    while (v >= 1024 && unit < 4) {
        v /= 1024;
        ++unit;
    }
    return (unit == 0 ? QString::number(Whole(value)) : QString::number(v, 'f', 1)) + QLatin1Char(' ')
        + QLatin1String(units[unit]);
}

QString StatusDuration(Fixed64 ms)
{
    // 3725999 ms gives 3725 s and so "01:02:05". Hours do not wrap into days, and the width of 2
    // is a minimum: 100 hours show as "100:00:00".
    const qint64 seconds = Whole(ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool StatusSnapshot::limitReached() const
{
    // A sum too large for Fixed64 comes back empty and counts below as over the transfer limit.
    const std::optional<Fixed64> both = Fixed64::checkedSum(rcvdTotal, sentTotal);
    // Totals equal to a limit have not reached it yet; they must exceed it. A limit that is not
    // set never counts.
    return (transferLimit && (!both || *both > *transferLimit)) || (durationLimit && durationTotal > *durationLimit);
}

// Must run inside the program that monitors, since it reads that process's store.
StatusSnapshot RunningStatus(const QString& connectionName)
{
    const MonitorStateRecord& m = store().MonitorState;
    const SettingsRecord& s = store().Settings;
    StatusSnapshot status;
    status.running = true;
    status.monitoring = m.MonitoringActive;
    status.connectionActive = m.ConnectionActive;
    // The caller's name may still be that of the last connection, so it is passed on only while
    // one is up.
    status.connection = m.ConnectionActive ? connectionName : QString();
    // The counters are taken relative to their offsets: a count of 5000 with an offset of 1200
    // shows 3800.
    status.rcvdCurrent = Fixed64::fromInt(m.BytesRcvdCurrent) - Fixed64::fromInt(m.BytesRcvdOffset);
    status.sentCurrent = Fixed64::fromInt(m.BytesSentCurrent) - Fixed64::fromInt(m.BytesSentOffset);
    status.durationCurrent = Fixed64::fromInt(m.DurationCurrent) - Fixed64::fromInt(m.DurationOffset);
    status.rcvdTotal = m.RecordedRcvd();
    status.sentTotal = m.RecordedSent();
    status.durationTotal = m.RecordedDuration();
    if (s.TransferLimit != 0)
        status.transferLimit = s.TransferLimitValue;
    // 2 h 30 min gives 7200000 + 1800000 = 9000000 ms. The factors are widened before the product,
    // as 32 bits would overflow from 597 hours on.
    if (s.DurationLimit != 0)
        status.durationLimit =
            Fixed64::fromInt(std::int64_t{s.DurationLimitHr} * 3600000 + std::int64_t{s.DurationLimitMin} * 60000);
    // AskInstance compares this path with the file it was asked about, so both sides need the same
    // spelling of it.
    status.file = OwnIniFilePath();
    return status;
}

QVariantMap StatusProperties(const StatusSnapshot& status)
{
    // The keys are the property names of StatusAdaptor, and IsMovingCounter sorts them by prefix:
    // a new key starting with "Bytes" or "Duration" is held back as a counter. A limit that is off
    // is sent as -1, because 0 is a possible limit.
    return {
        {QStringLiteral("MonitoringActive"), status.monitoring},
        {QStringLiteral("ConnectionActive"), status.connectionActive},
        {QStringLiteral("ConnectionName"), status.connection},
        {QStringLiteral("BytesReceivedCurrent"), Whole(status.rcvdCurrent)},
        {QStringLiteral("BytesSentCurrent"), Whole(status.sentCurrent)},
        {QStringLiteral("DurationCurrentMs"), Whole(status.durationCurrent)},
        {QStringLiteral("BytesReceivedTotal"), Whole(status.rcvdTotal)},
        {QStringLiteral("BytesSentTotal"), Whole(status.sentTotal)},
        {QStringLiteral("DurationTotalMs"), Whole(status.durationTotal)},
        {QStringLiteral("TransferLimitBytes"), status.transferLimit ? Whole(*status.transferLimit) : qint64{-1}},
        {QStringLiteral("DurationLimitMs"), status.durationLimit ? Whole(*status.durationLimit) : qint64{-1}},
        {QStringLiteral("LimitReached"), status.limitReached()},
        {QStringLiteral("SettingsFile"), status.file},
    };
}

// The reverse of StatusProperties for values from another process. It returns nothing when a
// figure or a sum of received and sent does not fit Fixed64.
std::optional<StatusSnapshot> StatusFromProperties(const QVariantMap& p)
{
    bool fits = true;
    // A property the sender lacks takes the default: 0 for a figure, -1 for a limit. One value
    // that does not fit clears `fits` for good, so a single test at the end covers all of them.
    auto fixedOf = [&](const char* name, qint64 missing = 0) {
        const std::optional<Fixed64> value = Fixed64::tryFromInt(p.value(QLatin1String(name), missing).toLongLong());
        fits = fits && value;
        return value.value_or(Fixed64());
    };
    StatusSnapshot status;
    status.running = true;
    status.monitoring = p.value(QStringLiteral("MonitoringActive")).toBool();
    status.connectionActive = p.value(QStringLiteral("ConnectionActive")).toBool();
    status.connection = p.value(QStringLiteral("ConnectionName")).toString();
    status.rcvdCurrent = fixedOf("BytesReceivedCurrent");
    status.sentCurrent = fixedOf("BytesSentCurrent");
    status.durationCurrent = fixedOf("DurationCurrentMs");
    status.rcvdTotal = fixedOf("BytesReceivedTotal");
    status.sentTotal = fixedOf("BytesSentTotal");
    status.durationTotal = fixedOf("DurationTotalMs");
    const Fixed64 transfer = fixedOf("TransferLimitBytes", -1);
    const Fixed64 duration = fixedOf("DurationLimitMs", -1);
    // A negative value means no limit, while 0 stays a limit of 0. LimitReached is not read, as
    // limitReached() derives it again.
    if (transfer >= Fixed64())
        status.transferLimit = transfer;
    if (duration >= Fixed64())
        status.durationLimit = duration;
    status.file = p.value(QStringLiteral("SettingsFile")).toString();
    // The line and the JSON show the sums.
    if (!fits || !Fixed64::checkedSum(status.rcvdCurrent, status.sentCurrent)
        || !Fixed64::checkedSum(status.rcvdTotal, status.sentTotal))
        return std::nullopt;
    return status;
}

// Joins the parts with "; " and ends with a newline. The text is converted to the local encoding
// because it is written to the terminal as it is.
QByteArray StatusLine(const StatusSnapshot& s, const QString& period)
{
    QStringList parts;
    // The silent case is tested first, so it wins over whatever `running` says.
    parts << (s.silentInstance   ? StatusText::tr("an instance runs but does not answer")
                  : !s.running   ? StatusText::tr("not running")
                  : s.monitoring ? StatusText::tr("monitoring")
                                 : StatusText::tr("not monitoring"));
    if (s.connectionActive)
        parts << StatusText::tr("%1 up: %2 in, %3 out, %4")
                     .arg(s.connection.isEmpty() ? StatusText::tr("connection") : s.connection,
                          StatusBytes(s.rcvdCurrent), StatusBytes(s.sentCurrent), StatusDuration(s.durationCurrent));
    else if (s.running)
        parts << StatusText::tr("no connection");
    const QString totals =
        StatusText::tr("total %1 in, %2 out, %3")
            .arg(StatusBytes(s.rcvdTotal), StatusBytes(s.sentTotal), StatusDuration(s.durationTotal));
    // Figures an instance may have moved past since.
    parts << (s.silentInstance ? StatusText::tr("from the files: %1").arg(totals) : totals);
    // The percentage is left out for a limit of 0, which would divide by zero. 1.5 GiB of 2 GiB
    // shows 75%. It is rounded, so 99.6% shows as 100% while the limit is still not reached.
    if (s.transferLimit || s.durationLimit) {
        QString limit = s.limitReached() ? StatusText::tr("limit reached") : StatusText::tr("under the limit");
        if (s.transferLimit && *s.transferLimit > Fixed64())
            limit += StatusText::tr(" (%1% of %2)")
                         .arg(QString::number(
                                  (s.rcvdTotal + s.sentTotal).toDouble() / s.transferLimit->toDouble() * 100, 'f', 0),
                              StatusBytes(*s.transferLimit));
        parts << limit;
    }
    if (!period.isEmpty())
        parts << period;
    return (parts.join(QStringLiteral("; ")) + QLatin1Char('\n')).toLocal8Bit();
}

QByteArray StatusJson(const StatusSnapshot& s)
{
    JsonWriter json(0);
    auto figures = [&](const char* key, Fixed64 rcvd, Fixed64 sent, Fixed64 duration) {
        json.beginObject(key)
            .value("receivedBytes", std::optional<Fixed64>(rcvd))
            .value("sentBytes", std::optional<Fixed64>(sent))
            .value("totalBytes", std::optional<Fixed64>(rcvd + sent))
            .value("durationMs", std::optional<Fixed64>(duration))
            .endObject();
    };
    // For a silent instance the source is "files" while instanceRuns is true; a reader needs both
    // to judge how fresh the figures are. The connection has no value, not an empty name, while
    // none is up.
    json.beginObject()
        .value("format", QStringLiteral("nettal-status"))
        .value("version", qint64{StatusFormatVersion})
        .value("source", s.running ? QStringLiteral("instance") : QStringLiteral("files"))
        .value("instanceRuns", s.running || s.silentInstance)
        .value("file", s.file)
        .value("monitoring", s.monitoring)
        .value("connectionActive", s.connectionActive)
        .value("connection", s.connectionActive ? std::optional<QString>(s.connection) : std::nullopt);
    figures("current", s.rcvdCurrent, s.sentCurrent, s.durationCurrent);
    figures("total", s.rcvdTotal, s.sentTotal, s.durationTotal);
    json.beginObject("limit")
        .value("transferLimitBytes", s.transferLimit)
        .value("durationLimitMs", s.durationLimit)
        .value("reached", s.limitReached());
    // A fraction where the line shows a percentage: 0.75 for 75%. Without a usable limit the key
    // is written as null, so readers find it in each output.
    if (s.transferLimit && *s.transferLimit > Fixed64())
        json.value("share", (s.rcvdTotal + s.sentTotal).toDouble() / s.transferLimit->toDouble());
    else
        json.null("share");
    // Closes the limit object first, then the outermost one.
    json.endObject().endObject();
    return json.text();
}

} // namespace nettal
