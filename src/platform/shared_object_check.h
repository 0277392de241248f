#pragma once

#include <QByteArray>
#include <QString>

namespace nettal {

// What is wrong with a file about to be loaded as a shared library, before the loader maps it:
// a file cut short (or not one at all) would be mapped past its end, and touching that kills
// the process with SIGBUS instead of failing the load. `start` holds the file's first bytes
// (at least its header and program headers), `size` its length. Empty when it is whole.
QString SharedObjectFault(const QByteArray& start, qint64 size);

// The bytes SharedObjectFault needs from the start of a file.
inline constexpr qint64 SharedObjectHeadBytes = 64 * 1024;

} // namespace nettal
