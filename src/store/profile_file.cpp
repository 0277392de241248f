/*
 * Reads and changes INI profile files through calls shaped like the Windows profile functions,
 * with the parsed state held elsewhere. Readers trim the section and key names, ask
 * ProfileForReading for the file's digest and shape the value it gives for the caller. Writers
 * check their input, pack it into one ProfileEdit and hand that to ChangeProfile. A
 * ProfileWriteBatch brackets several such writes between BeginProfileBatch and EndProfileBatch.
 */
#include "store/profile_file.h"

#include "store/profile_cache.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace nettal {

namespace {

QByteArrayView Trimmed(QByteArrayView text) { return TrimmedProfileName(text); }

} // namespace

QByteArrayView TrimmedProfileName(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.sliced(begin, end - begin);
}

namespace {

// A line break or NUL inside a name or value would change the file's structure when it is
// read back (a value could open a section of its own), so such writes are refused.
bool FitsOnOneLine(QByteArrayView text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool IsWritableSection(QByteArrayView name) { return !name.isEmpty() && FitsOnOneLine(name); }

bool IsWritableKey(QByteArrayView name)
{
    // The empty test must come first, since name[0] is read after it. A '=' would end the key
    // early when the line is read back, a leading ';' would make the line a comment, and a leading
    // '[' a section header.
    return !name.isEmpty() && FitsOnOneLine(name) && !name.contains('=') && name[0] != ';' && name[0] != '[';
}

std::optional<QByteArrayView> Lookup(const QByteArray& section, const QByteArray& key, const QString& file)
{
    ProfileDigest* doc = ProfileForReading(file);
    if (!doc)
        return std::nullopt;
    // A file without a digest and a missing key both give nullopt, so callers fall back to their
    // default in either case. The view points into the digest and must be used before the next
    // call on it.
    return doc->value(Trimmed(section), Trimmed(key));
}

QByteArrayView AsBufferHolds(QByteArrayView value, DWORD size) { return ProfileValueAsBufferHolds(value, size); }

} // namespace

QByteArrayView ProfileValueAsBufferHolds(QByteArrayView value, DWORD size)
{
    if (const qsizetype nul = value.indexOf('\0'); nul >= 0)
        value = value.first(nul);
    // One byte is kept for the closing NUL: with size 4, "abcdef" becomes "abc". Size 0 is handled
    // apart because size - 1 is unsigned and would wrap to the largest DWORD.
    return value.first(std::min<qsizetype>(value.size(), size == 0 ? 0 : size - 1));
}

DWORD GetPrivateProfileStringA(const QByteArray& section, const QByteArray& key, const QByteArray& def, char* buffer,
                               DWORD size, const QString& file)
{
    if (!buffer || size == 0)
        return 0;
    // The value is a C string for the caller: it ends at a NUL byte.
    // A default comes back without its trailing blanks, as the Windows function gives it.
    QByteArrayView fallback(def);
    while (!fallback.isEmpty() && (fallback.back() == ' ' || fallback.back() == '\t'))
        fallback.chop(1);
    // The default is cut like a stored value, so count is at most size - 1 and the NUL written at
    // buffer[count] stays inside the buffer.
    const QByteArrayView value = AsBufferHolds(Lookup(section, key, file).value_or(fallback), size);
    const auto count = static_cast<DWORD>(value.size());
    if (count > 0)
        std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return count;
}

void GetPrivateProfileValues(const QByteArray& section, const QByteArrayView* keys, QByteArrayView* values, int count,
                             DWORD size, const QString& file)
{
    ProfileDigest* doc = ProfileForReading(file);
    const QByteArrayView sectionName = Trimmed(section);
    for (int i = 0; i < count; ++i) {
        const std::optional<QByteArrayView> found = doc ? doc->value(sectionName, Trimmed(keys[i])) : std::nullopt;
        values[i] = AsBufferHolds(found.value_or(QByteArrayView()), size);
    }
}

UINT GetPrivateProfileIntA(const QByteArray& section, const QByteArray& key, int def, const QString& file)
{
    const std::optional<QByteArrayView> found = Lookup(section, key, file);
    // A key that is present but empty gives def as well, and this test makes value[0] valid below.
    if (!found || found->isEmpty())
        return static_cast<UINT>(def);
    const QByteArrayView value = *found;
    qsizetype i = 0;
    const bool negative = value[0] == '-';
    if (value[0] == '-' || value[0] == '+')
        ++i;
    // Digits beyond the 32-bit range saturate instead of wrapping round to a wrong value.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    // Clamping at every digit keeps the product far inside 64 bits however long the number is.
    // "-12abc" stops at 'a' with magnitude 12, and "99999999999" stays at 2147483647. A lone sign
    // leaves 0.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        magnitude = std::min<std::int64_t>(magnitude * 10 + (value[i] - '0'), limit);
    const std::int64_t result = negative ? -magnitude : magnitude;
    // A negative result comes back as its two's complement bits: -1 is returned as 4294967295.
    return static_cast<UINT>(static_cast<std::int32_t>(result));
}

int WritePrivateProfileStringA(const QByteArray& section, const QByteArray& key, const QByteArray& value,
                               const QString& file)
{
    const QByteArrayView sectionName = Trimmed(section);
    const QByteArrayView keyName = Trimmed(key);
    if (!IsWritableSection(sectionName) || !IsWritableKey(keyName) || !FitsOnOneLine(value))
        return 0;
    ProfileEdit edit;
    edit.kind = ProfileEdit::Kind::SetValue;
    edit.section = sectionName.toByteArray();
    edit.key = keyName.toByteArray();
    edit.value = value;
    return ChangeProfile(file, edit) ? 1 : 0;
}

int WritePrivateProfileSectionA(const QByteArray& section, const QByteArray& data, const QString& file)
{
    const QByteArrayView sectionName = Trimmed(section);
    if (!IsWritableSection(sectionName))
        return 0;
    ProfileEdit edit;
    edit.kind = ProfileEdit::Kind::ReplaceSection;
    edit.section = sectionName.toByteArray();
    const QByteArrayView all(data);
    qsizetype pos = 0;
    // For "a=1\0b=2\0\0" the entries end at 3 and 7, and the NUL found at pos 8 itself ends the
    // list. A last entry without its NUL runs to the end of the data, and empty data gives an edit
    // with no entries.
    while (pos < all.size()) {
        qsizetype nul = all.indexOf('\0', pos);
        if (nul < 0)
            nul = all.size();
        if (nul == pos)
            break; // the closing NUL
        const QByteArrayView entry = all.sliced(pos, nul - pos);
        // NUL already separates the entries, so this catches line breaks. Nothing has reached
        // ChangeProfile yet, so one bad entry refuses the whole call and leaves the section as it
        // was.
        if (!FitsOnOneLine(entry))
            return 0;
        edit.entries.push_back(entry.toByteArray());
        pos = nul + 1;
    }
    return ChangeProfile(file, edit) ? 1 : 0;
}

bool ProfileSectionExists(const QByteArray& section, const QString& file)
{
    ProfileDigest* doc = ProfileForReading(file);
    return doc && doc->hasSection(Trimmed(section));
}

ProfileWriteBatch::ProfileWriteBatch() { BeginProfileBatch(); }

ProfileWriteBatch::~ProfileWriteBatch()
{
    if (!done_) {
        try {
            commit();
        } catch (...) {
            // A destructor must not throw; the next write reports the trouble.
        }
    }
}

bool ProfileWriteBatch::commit()
{
    if (done_)
        return true;
    // Set before the call so that the batch begun in the constructor is ended once, even if
    // EndProfileBatch throws and the destructor runs afterwards. Later calls return true without
    // doing anything, so the outcome is known only from the first.
    done_ = true;
    return EndProfileBatch();
}

} // namespace nettal
