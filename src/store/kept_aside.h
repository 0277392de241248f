#pragma once

// A file the program will not apply or write is moved out of the way under a dated name of
// its own, never over another file, so that every byte of it stays for the user.

#include <QString>

namespace nettal {

// Renames `path` to "<path>.<tag>-yyyyMMdd-HHmmss" (with "-2", "-3" ... when that name is
// taken); the name it got, or empty with the reason in errorText.
QString KeepAside(const QString& path, const QString& tag, QString* errorText = nullptr);

} // namespace nettal
