#pragma once

// The single-instance guard (mdlSingleInstance): an abstract-namespace Unix socket named after
// the guard and the user id. The kernel releases it when the process dies, so a crash leaves
// no stale guard.

#include <QString>

#include <cstdint>

namespace nettal {

inline constexpr char SingleInstanceName[] = "{3C6B2A10-7D4E-4F21-9A58-61E0B4C7D293}";

// The name an empty argument of RegisterApp stands for; tests give their own so that a
// Nettal the user runs meanwhile does not count as another instance.
void SetDefaultInstanceName(const QString& name);

// True when the guard did not exist before (this is the first instance).
bool RegisterApp(const QString& name = QString());
void UnregisterApp();

} // namespace nettal
