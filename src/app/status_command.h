#pragma once

// "--status": the state of the running instance, asked over the session bus, or what the
// files hold when no instance answers.

#include "app/status_snapshot.h"

#include <QString>

namespace nettal {

inline constexpr char StatusBusName[] = "org.nettal.Nettal1";
inline constexpr char StatusInterfaceName[] = "org.nettal.Nettal1";
inline constexpr char StatusObjectPath[] = "/org/nettal/Nettal1";

// The connect to the session bus and each call of a question wait at most this long, and the
// whole question at most AskLimitMs: a stopped bus or a stopped instance cannot hold a status
// bar that asks at every interval.
inline constexpr int BusCallLimitMs = 1000;
inline constexpr int AskLimitMs = 1600;

// The exit status of "--status" when an instance runs on the file but does not answer (the
// figures are the files'); 0 when it answered or none runs.
inline constexpr int StatusNotAnswering = 3;

struct InstanceAnswer {
    enum class Kind {
        Answered, // `status` holds the instance's figures
        NoneRuns, // no instance of this user runs on the file
        NotAnswering, // one runs on the file (its journal's writer lives) but did not answer
    };
    Kind kind = Kind::NoneRuns;
    StatusSnapshot status;
    QString reason; // NotAnswering: why, one line
};

// Asks the instance of this user that uses `file` over the session bus, within AskLimitMs. The
// bus name of another user does not count. When the question cannot end in time its thread is
// left behind: SessionBusConnectHangs() then says that the process must end without clean-up.
InstanceAnswer AskInstance(const QString& file);

// Whether a Nettal other than this process runs on `file`: the writer of its crash journal (a
// journal of this user only) is alive, also when it is stopped.
bool InstanceRunsOn(const QString& file);

// What the settings file and its journal hold; false with a one-line reason.
bool StatusFromFiles(const QString& file, StatusSnapshot& status, QString& error);

// Prints the status of the instance that uses `file` (or of the files); the exit status.
int RunStatus(bool json, const QString& file);

} // namespace nettal
