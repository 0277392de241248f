#include "store/record_scan.h"

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/name_index.h"
#include "store/profile_cache.h"
#include "store/profile_file.h"
#include "store/profile_lines.h"
#include "store/profile_value.h"
#include "store/settings_store.h"
#include "store/transfer_records.h"

#include <QHash>

#include <memory>
#include <vector>

namespace nettal {

namespace {

// Sections passed over before their DateStamp key came up (a file Nettal wrote has the first
// record before the settings); beyond this many the file is read whole instead.
constexpr qsizetype SkippedLimit = 4096;

bool IsRecordSection(QByteArrayView name) { return name.contains('|'); }

std::uint64_t NameHash(QByteArrayView name)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(AsciiLower(c));
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

IniLine ParseLine(QByteArrayView text, LineEnd end)
{
    return IniLine::parse(QByteArray::fromRawData(text.data(), text.size()), end);
}

// A set of 64-bit name hashes (open addressing; 0 is free).
class HashSet {
public:
    // False when it was there already.
    bool insert(std::uint64_t hash)
    {
        hash = hash == 0 ? 1 : hash;
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            if (slots_[i] == hash)
                return false;
            if (slots_[i] == 0) {
                slots_[i] = hash;
                ++count_;
                return true;
            }
        }
    }
    bool contains(std::uint64_t hash) const
    {
        hash = hash == 0 ? 1 : hash;
        if (slots_.empty())
            return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            if (slots_[i] == hash)
                return true;
            if (slots_[i] == 0)
                return false;
        }
    }

private:
    void grow()
    {
        std::vector<std::uint64_t> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
        count_ = 0;
        for (const std::uint64_t h : old)
            if (h != 0)
                insert(h);
    }
    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
};

// A record section's values as GetPrivateProfileValues reads them.
struct SectionValues {
    bool found = false;
    QByteArrayView raw[4];
};

// The DateStamp keys of the first settings section in file order and the record sections in
// file order, walked side by side: in a file Nettal wrote they agree, so each record costs a
// step of each. Anything else (keys out of order, a name that may have come before) makes the
// scan give up, and the caller reads the file whole.
class MergeJoin {
public:
    MergeJoin(QByteArrayView text, const QString& file) : file_(file), sections_(text)
    {
        // The settings cursor starts after the first settings header.
        ProfileLineCursor cursor(text);
        QByteArrayView line;
        LineEnd end = LineEnd::None;
        while (cursor.next(line, end)) {
            const IniLine parsed = ParseLine(line, end);
            if (parsed.kind == IniLine::Kind::Header && !IsRecordSection(parsed.name())
                && EqualIgnoringCase(parsed.name(), SettingsSection)) {
                settings_ = std::make_unique<ProfileLineCursor>(
                    QByteArrayView(cursor.position(), text.data() + text.size() - cursor.position()));
                break;
            }
        }
    }

    // False when the walk cannot tell record k exactly.
    bool read(std::int32_t k, ScannedRecord& record)
    {
        record.k = k;
        record.sectionFound = false;
        // Which keys are there at all the digest knows; the walk reads the values.
        const ProfileDigest* digest = ProfileForReading(file_);
        if (!digest)
            return false;
        QByteArrayView name;
        if (digest->hasRecordKey(k) && !stampValue(k, name))
            return false;
        const QByteArrayView section = ProfileValueAsBufferHolds(name, ProfileValueBufferSize);
        if (section.isEmpty()) {
            record.values = RecordValues();
            return true;
        }
        const QByteArrayView lookup = TrimmedProfileName(section);
        if (!IsRecordSection(lookup)) {
            // Not a record's name: the digest holds the section.
            const QByteArray sectionName = lookup.toByteArray();
            QByteArrayView raw[4];
            GetPrivateProfileValues(sectionName, RecordKeys, raw, 4, ProfileValueBufferSize, file_);
            record.values = RecordFromValues(section, raw);
            record.sectionFound = ProfileSectionExists(sectionName, file_);
            return true;
        }
        const SectionValues* values = sectionValues(lookup);
        if (!values)
            return false;
        QByteArrayView raw[4];
        for (int i = 0; i < 4; ++i)
            raw[i] = ProfileValueAsBufferHolds(values->raw[i], ProfileValueBufferSize);
        record.values = RecordFromValues(section, raw);
        record.sectionFound = values->found;
        return true;
    }

private:
    // The value of the first DateStamp k line, when the lines come in order of k.
    bool stampValue(std::int32_t k, QByteArrayView& value)
    {
        if (!settings_)
            return false;
        QByteArrayView line;
        LineEnd end = LineEnd::None;
        while (settings_->next(line, end)) {
            const IniLine parsed = ParseLine(line, end);
            if (parsed.kind == IniLine::Kind::Header)
                break;
            const std::int32_t at = parsed.kind == IniLine::Kind::Key ? CanonicalRecordKey(parsed.name()) : -1;
            if (at < 0 || at < k)
                continue; // another key, or a later line of a key already read
            if (at > k)
                return false;
            value = parsed.value();
            return true;
        }
        settings_.reset();
        return false;
    }

    const SectionValues* sectionValues(QByteArrayView name)
    {
        if (EqualIgnoringCase(name, lastName_))
            return &last_;
        if (const auto it = skipped_.constFind(name.toByteArray().toLower()); it != skipped_.cend())
            return &it.value();
        // A name the walk passed already may be one it matched before: not followed here.
        if (passed_.contains(NameHash(name)))
            return nullptr;
        QByteArrayView line;
        LineEnd end = LineEnd::None;
        while (haveHeader_ || sections_.next(line, end)) {
            if (!haveHeader_) {
                const IniLine parsed = ParseLine(line, end);
                if (parsed.kind != IniLine::Kind::Header || !IsRecordSection(parsed.name()))
                    continue;
                header_ = parsed.name();
            }
            haveHeader_ = false;
            const QByteArrayView header = header_;
            // A later section of a name passed already is never read.
            if (!passed_.insert(NameHash(header)))
                continue;
            SectionValues values = readSection();
            if (EqualIgnoringCase(header, name)) {
                lastName_ = header;
                last_ = values;
                return &last_;
            }
            if (skipped_.size() >= SkippedLimit)
                return nullptr;
            skipped_.insert(header.toByteArray().toLower(), values);
        }
        lastName_ = name;
        last_ = SectionValues();
        return &last_;
    }

    // The lines of the section just entered, up to the next header (kept for the next step).
    SectionValues readSection()
    {
        SectionValues values;
        values.found = true;
        bool set[4] = {};
        QByteArrayView line;
        LineEnd end = LineEnd::None;
        while (sections_.next(line, end)) {
            const IniLine parsed = ParseLine(line, end);
            if (parsed.kind == IniLine::Kind::Header) {
                if (IsRecordSection(parsed.name())) {
                    header_ = parsed.name();
                    haveHeader_ = true;
                }
                break;
            }
            if (parsed.kind != IniLine::Kind::Key)
                continue;
            for (int i = 0; i < 4; ++i) {
                if (!set[i] && EqualIgnoringCase(parsed.name(), RecordKeys[i])) {
                    set[i] = true;
                    values.raw[i] = parsed.value();
                }
            }
        }
        return values;
    }

    const QString& file_;
    ProfileLineCursor sections_;
    std::unique_ptr<ProfileLineCursor> settings_;
    QByteArrayView header_;
    bool haveHeader_ = false; // header_ is read but its section not yet
    HashSet passed_;
    QHash<QByteArray, SectionValues> skipped_;
    QByteArrayView lastName_;
    SectionValues last_;
};

void ScanOneByOne(const QString& file, std::int32_t from, std::int32_t last,
                  const std::function<bool(const ScannedRecord&)>& visit)
{
    ScannedRecord record;
    for (std::int32_t k = from; k > 0 && k <= last; ++k) {
        record.k = k;
        record.values = ReadRecord(file, k);
        record.sectionFound = !record.values.section.isEmpty() && ProfileSectionExists(record.values.section, file);
        if (!visit(record))
            return;
    }
}

} // namespace

void ScanRecords(const QString& file, std::int32_t last, const std::function<bool(const ScannedRecord&)>& visit)
{
    const ProfileDigest* digest = ProfileForReading(file);
    std::optional<QByteArray> data;
    // Pending writes are not in the file yet: those records are read one by one.
    if (digest && digest->pending().empty() && last > 0)
        data = platform().fileSystem->readAll(file);
    if (!data) {
        ScanOneByOne(file, 1, last, visit);
        return;
    }
    QByteArray decoded;
    const QByteArrayView text = ProfileTextBody(*data, decoded);
    std::int32_t k = 1;
    {
        MergeJoin join(text, file);
        ScannedRecord record;
        for (; k <= last; ++k) {
            if (!join.read(k, record))
                break;
            if (!visit(record))
                return;
            if (k == last)
                return;
        }
    }
    // The rest from the file read whole, as the readers would read it.
    const IniDocument whole = IniDocument::parse(*data);
    data.reset();
    ScannedRecord record;
    for (; k > 0 && k <= last; ++k) {
        record.k = k;
        record.sectionFound = false;
        const std::optional<QByteArrayView> name = whole.value(SettingsSection, DateStampKey(k));
        const QByteArrayView section =
            ProfileValueAsBufferHolds(name.value_or(QByteArrayView()), ProfileValueBufferSize);
        if (section.isEmpty()) {
            record.values = RecordValues();
        } else {
            const QByteArrayView lookup = TrimmedProfileName(section);
            QByteArrayView raw[4];
            for (int i = 0; i < 4; ++i)
                raw[i] = ProfileValueAsBufferHolds(whole.value(lookup, RecordKeys[i]).value_or(QByteArrayView()),
                                                   ProfileValueBufferSize);
            record.values = RecordFromValues(section, raw);
            record.sectionFound = whole.hasSection(lookup);
        }
        if (!visit(record))
            return;
    }
}

} // namespace nettal
