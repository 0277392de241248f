#pragma once

// "--status": the state of the running instance, asked over the session bus, or what the
// files hold when no instance runs.

#include "app/status_snapshot.h"

#include <QString>

#include <optional>

namespace nettal {

inline constexpr char StatusBusName[] = "org.nettal.Nettal1";
inline constexpr char StatusInterfaceName[] = "org.nettal.Nettal1";
inline constexpr char StatusObjectPath[] = "/org/nettal/Nettal1";

// The running instance's answer on the session bus; none when no instance of this user
// answers (none runs, no session bus, or the name belongs to another user).
std::optional<StatusSnapshot> AskRunningInstance();

// What the settings file and its journal hold; false with a one-line reason.
bool StatusFromFiles(const QString& file, StatusSnapshot& status, QString& error);

// Prints the status of the instance that uses `file` (or of the files); the exit status.
int RunStatus(bool json, const QString& file);

} // namespace nettal
