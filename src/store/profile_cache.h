#pragma once

// The parsed profile files, kept while the file on disk is unchanged, and the write batches.

#include "store/ini_document.h"

#include <QString>

#include <cstdint>

namespace nettal {

// The parsed file for reading; null when it is missing or cannot be read (reads then give
// their defaults). A cached file is checked against the disk at most every few
// milliseconds: a status call costs microseconds, and a history import makes hundreds of
// thousands of reads.
const IniDocument* ProfileForReading(const QString& path);

// The parsed file for changing, checked against the disk first (a missing file gives an
// empty document); null when the file exists but cannot be read, so that a write never
// replaces records it could not see.
IniDocument* ProfileForWriting(const QString& path);

// Hands back a document changed through ProfileForWriting: written at once, or at the end of
// the outermost write batch. False when the write failed; the cached copy is then dropped.
bool ProfileChanged(const QString& path);

// A number that changes whenever the parsed file may read differently (checked against the
// disk as a read is); 0 without a path. Lets callers keep a value they looked up.
std::uint64_t ProfileVersion(const QString& path);

// Why the last write of a file failed (the system's words).
QString LastProfileWriteError();

void BeginProfileBatch();
// Ends a batch; the outermost end writes every changed file once and reports whether all
// those writes succeeded.
bool EndProfileBatch();

} // namespace nettal
