#pragma once

// The state a status bar shows: monitoring, the connection up, its figures and the totals,
// and the limits. Taken from the running program, or from the files when none runs; carried
// over the session bus as the properties of org.nettal.Nettal1; printed as one line or as
// one JSON object (docs/schema/nettal-status-2.schema.json).

#include "store/fixed64.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace nettal {

// 2: "instanceRuns" tells an instance that runs but did not answer.
inline constexpr int StatusFormatVersion = 2;

struct StatusSnapshot {
    bool running = false; // answered by a running instance
    // Not answered, although an instance runs on the file: the figures are the files'.
    bool silentInstance = false;
    bool monitoring = false;
    bool connectionActive = false;
    QString connection; // the name of the connection up; empty when none
    // What the connection up counted so far (the part that is recorded).
    Fixed64 rcvdCurrent;
    Fixed64 sentCurrent;
    Fixed64 durationCurrent;
    // The recorded totals since the last reset, the current connection included.
    Fixed64 rcvdTotal;
    Fixed64 sentTotal;
    Fixed64 durationTotal;
    std::optional<Fixed64> transferLimit;
    std::optional<Fixed64> durationLimit; // milliseconds
    QString file;

    // Over a limit that is on, as the limit check judges it (strictly greater); totals whose
    // sum does not fit are over any limit.
    bool limitReached() const;
    bool operator==(const StatusSnapshot&) const = default;
};

// The running program's own state (MonitorState and the settings).
StatusSnapshot RunningStatus(const QString& connectionName);

// The D-Bus properties and back; absent limits are -1 on the bus. None when a figure of the
// answer does not fit (or its sum with the other direction's does not).
QVariantMap StatusProperties(const StatusSnapshot& status);
std::optional<StatusSnapshot> StatusFromProperties(const QVariantMap& properties);

// 1.5 MiB, 230 KiB, 12 B: short enough for a status bar; a duration as 41:10:00.
QString StatusBytes(Fixed64 bytes);
QString StatusDuration(Fixed64 ms);

// The one line; `period`, when given, ends it (the estimate of the current period).
QByteArray StatusLine(const StatusSnapshot& status, const QString& period = QString());
QByteArray StatusJson(const StatusSnapshot& status);

} // namespace nettal
