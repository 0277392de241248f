#pragma once

// Profile (INI) file functions with the behaviour of the Windows functions that files in the
// wild rely on; every write replaces the file atomically.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace nettal {

using DWORD = std::uint32_t;
using UINT = std::uint32_t;

// Copies the value (or def when missing) into buffer, cut to size-1 characters and NUL
// terminated; returns the number of characters placed, without the NUL.
DWORD GetPrivateProfileStringA(const QByteArray& section, const QByteArray& key, const QByteArray& def, char* buffer,
                               DWORD size, const QString& file);
// The integer of the value's leading decimal digits (a leading sign allowed), 0 for a value
// that does not start with one, def when the key or the file is missing.
UINT GetPrivateProfileIntA(const QByteArray& section, const QByteArray& key, int def, const QString& file);
// Several keys of one section at once, each as GetPrivateProfileStringA reads it with an
// empty default and a buffer of `size`: values[i] is key i's value, empty when missing. The
// views stay valid until the next profile call. For readers that take a whole record.
void GetPrivateProfileValues(const QByteArray& section, const QByteArrayView* keys, QByteArrayView* values, int count,
                             DWORD size, const QString& file);
// Non-zero on success.
int WritePrivateProfileStringA(const QByteArray& section, const QByteArray& key, const QByteArray& value,
                               const QString& file);
// data: entries "key=value", each ended by NUL, the whole ended by one more NUL.
int WritePrivateProfileSectionA(const QByteArray& section, const QByteArray& data, const QString& file);

// A section or key name as the functions look it up: without surrounding blanks.
QByteArrayView TrimmedProfileName(QByteArrayView name);
// A value as a C string cut to fit a buffer of `size`, as the readers copy it.
QByteArrayView ProfileValueAsBufferHolds(QByteArrayView value, DWORD size);

// Whether the file holds the section (the first one of that name counts).
bool ProfileSectionExists(const QByteArray& section, const QString& file);

// Writes inside a batch are applied to the cached file and written once when the outermost
// batch ends; commit() reports whether that write succeeded.
class ProfileWriteBatch {
public:
    ProfileWriteBatch();
    ~ProfileWriteBatch(); // commits when commit() was not called
    ProfileWriteBatch(const ProfileWriteBatch&) = delete;
    ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;
    bool commit();

private:
    bool done_ = false;
};

// Forgets every cached parsed file (tests, and after another program changed a file).
void ClearProfileCache();
// Forgets one file, after it was removed or replaced outside the profile functions.
void ForgetProfileFile(const QString& path);

} // namespace nettal
