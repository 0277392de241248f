#pragma once

// What is kept of the profile files (a digest each, while the file on disk is unchanged), and
// the write batches.

#include "store/profile_digest.h"
#include "store/profile_edit.h"

#include <QString>

#include <cstdint>

namespace nettal {

// The file for reading; null when it is missing or cannot be read (reads then give their
// defaults). A cached file is checked against the disk at most every few milliseconds: a status
// call costs microseconds, and a history import makes hundreds of thousands of reads.
ProfileDigest* ProfileForReading(const QString& path);

// Changes the file: reads see the change at once, and the file is rewritten with it at once
// or at the end of the outermost write batch. The file is checked against the disk first (a
// missing file is an empty one). False when the file exists but cannot be read, so that a
// write never replaces records it could not see, or when the write failed; the cached copy
// is then dropped.
bool ChangeProfile(const QString& path, const ProfileEdit& edit);

// Why the file is there but cannot be read, as the profile functions last found it (the
// reason empty when it reads or is missing); notText when it reads but holds no text they read.
struct ProfileTrouble {
    QString reason;
    bool notText = false;
};
ProfileTrouble ProfileReadTrouble(const QString& path);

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
