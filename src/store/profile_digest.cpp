/*
 * Reads a profile line by line and keeps a small part of it in memory, scanning the file again
 * when a reader asks for more. DigestBuilder sends each line through SectionWalk: DateStamp keys
 * of the first settings section become numbers, the newest record sections are captured, and what
 * stands outside record sections goes to rest_. Lookups choose between sections_, stamps_ and
 * rest_ by the section and key asked for, and a miss in the first two leads to a scan. apply()
 * changes these parts and queues the edit; changed entries stay pinned until committed() says the
 * file holds them.
 */
#include "store/profile_digest.h"

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/name_index.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <string>

namespace nettal {

namespace {

// DateStamp keys fetched around the one asked for: readers go through the records in order.
constexpr std::int32_t FetchWindow = 2048;
// Memo entries kept beyond those a pending write needs.
constexpr qsizetype MemoLimit = 3 * FetchWindow;
// The newest record sections and DateStamp keys kept from the pass over the file.
constexpr int Newest = 8;

constexpr QByteArrayView SettingsName = "Settings";

bool IsSettings(QByteArrayView name) { return EqualIgnoringCase(name, SettingsName); }

// A value that names a record: not empty as the C string the readers copy.
bool IsName(QByteArrayView value) { return !value.isEmpty() && value.front() != '\0'; }

// fetchSections() compares the hash of a lowered name with that of the name as the file spells it,
// so this relies on a hash that ignores ASCII case.
std::uint64_t Hash64(QByteArrayView name) { return ProfileNameHash(name); }

// The spelling under which sections_ files a name; QByteArray lowers ASCII letters alone, the same
// folding as EqualIgnoringCase.
QByteArray LowerName(QByteArrayView name) { return name.toByteArray().toLower(); }

IniLine ParseLine(QByteArrayView text, LineEnd end) { return ParseProfileLine(text, end); }

// Rebuilds raw text that IniDocument::parse() splits again later, so each line must get back the
// line end it was read with.
void AppendLine(QByteArray& out, QByteArrayView text, LineEnd end)
{
    out.append(text);
    switch (end) {
    case LineEnd::None: break;
    case LineEnd::CrLf: out.append("\r\n", 2); break;
    case LineEnd::Lf: out.append('\n'); break;
    case LineEnd::Cr: out.append('\r'); break;
    }
}

// Which section the lines of a file stand in, as they go by.
class SectionWalk {
public:
    // A second settings section counts as Other: lookups take the first section of a name, so the
    // DateStamp lines of a later one go to rest_ as plain text and are not entered as stamps.
    enum class Where : unsigned char { Preamble, FirstSettings, Other, Record };

    // Whether the line is a section header; `where` is the section the line stands in then.
    bool step(QByteArrayView text, LineEnd end)
    {
        // Looking for the bracket first spares a full parse for the many lines that cannot be
        // headers.
        qsizetype first = 0;
        while (first < text.size() && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        if (first == text.size() || text[first] != '[')
            return false;
        // This overwrites header_ even when the line proves to be no header, so name() is to be
        // read right after step() returned true.
        header_ = ParseLine(text, end);
        if (header_.kind != IniLine::Kind::Header)
            return false;
        const QByteArrayView name = header_.name();
        if (IsRecordSection(name)) {
            where = Where::Record;
        } else if (!settingsSeen_ && IsSettings(name)) {
            settingsSeen_ = true;
            where = Where::FirstSettings;
        } else {
            where = Where::Other;
        }
        return true;
    }
    // The name of the header step() found last.
    QByteArrayView name() const { return header_.name(); }

    Where where = Where::Preamble;

private:
    bool settingsSeen_ = false;
    IniLine header_;
};

// Names seen during the pass, to tell a first section of a name from a later one (false
// positives only cost a section that is then not kept).
class Bloom {
public:
    // The table is a power of two so that mask_ can replace a modulo, at least 65536 bits and
    // about a quarter bit per byte of file. A file of 1 MiB gives 262144 bits, which is 32 KiB of
    // words. A negative size counts as 0.
    explicit Bloom(std::int64_t sizeHint)
    {
        std::size_t bits = 1 << 16;
        while (bits < static_cast<std::size_t>(std::max<std::int64_t>(sizeHint, 0)) / 4 && bits < (1ull << 32))
            bits <<= 1;
        words_.assign(bits / 64, 0);
        mask_ = bits - 1;
    }
    // Whether the hash may have been added before; adds it.
    bool testAndAdd(std::uint64_t hash)
    {
        // Two bit positions are drawn from one hash, the second from its swapped halves. A hash
        // added before finds both bits set, so a repeated name is not missed; a new one passes for
        // seen when other hashes have set both.
        const std::uint64_t a = hash & mask_;
        const std::uint64_t b = (hash >> 32 | hash << 32) * 0x9E3779B97F4A7C15ull & mask_;
        const bool seen = (words_[a / 64] >> (a % 64) & 1) && (words_[b / 64] >> (b % 64) & 1);
        words_[a / 64] |= 1ull << (a % 64);
        words_[b / 64] |= 1ull << (b % 64);
        return seen;
    }

private:
    std::vector<std::uint64_t> words_;
    std::uint64_t mask_ = 0;
};

} // namespace

// The number of a DateStamp key, or -1 for a key that is kept as text. "datestamp7" gives 7 and
// "DateStamp0" gives 0, while a bare "DateStamp" or "DateStamp7x" gives -1.
std::int32_t CanonicalRecordKey(QByteArrayView key)
{
    constexpr qsizetype Prefix = 9; // "DateStamp"
    if (key.size() <= Prefix || key.size() > Prefix + 10 || !EqualIgnoringCase(key.first(Prefix), "DateStamp"))
        return -1;
    const QByteArrayView digits = key.sliced(Prefix);
    // "DateStamp07" is a different key from "DateStamp7" and must not share its number, so it
    // stays an ordinary line in rest_.
    if (digits.size() > 1 && digits[0] == '0')
        return -1;
    std::int64_t k = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        k = k * 10 + (c - '0');
    }
    // At most ten digits were read, so k cannot overflow 64 bits. The largest number accepted is
    // 2147483646, which lets fetchStamps() use the 32-bit maximum as an exclusive bound.
    return k < std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(k) : -1;
}

// Unlike CanonicalRecordKey() this accepts leading zeros, so "DateStamp0042" counts as 42. Keys
// with an empty value are passed over, and 0 is the answer when no key counts.
std::int32_t HighestRecordKeyOf(const IniSection& settings)
{
    std::int32_t highest = 0;
    constexpr QByteArrayView Prefix = "DateStamp";
    for (const IniLine& line : settings.lines) {
        const QByteArrayView name = line.name();
        if (line.kind != IniLine::Kind::Key || name.size() <= Prefix.size() || name.size() > Prefix.size() + 10
            || !EqualIgnoringCase(name.first(Prefix.size()), Prefix) || line.value().isEmpty())
            continue;
        std::int64_t k = 0;
        bool digits = true;
        for (const char c : name.sliced(Prefix.size())) {
            digits = digits && c >= '0' && c <= '9';
            k = k * 10 + (c - '0');
        }
        if (digits && k > highest && k < std::numeric_limits<std::int32_t>::max())
            highest = static_cast<std::int32_t>(k);
    }
    return highest;
}

// The one pass over the file that makes a digest.
class DigestBuilder {
public:
    DigestBuilder(ProfileDigest& digest, std::int64_t sizeHint) : digest_(digest), bloom_(sizeHint) {}

    // Returns true for each line, which keeps the reader going to the end of the file; the scans
    // further down return false to stop early.
    bool line(QByteArrayView text, LineEnd end)
    {
        if (walk_.step(text, end)) {
            // The section before this header has to be closed first, since that moves
            // capturedNext_ on to the slot the new section will fill.
            endSection();
            if (walk_.where == SectionWalk::Where::Record) {
                // Only the first section of a name is ever read.
                if (!bloom_.testAndAdd(Hash64(walk_.name()))) {
                    capturing_ = true;
                    // The slots form a ring: the ninth captured section overwrites the first, so
                    // the pass ends with the last eight whatever the size of the file.
                    QByteArray& slot = captured_[capturedNext_];
                    slot.resize(0);
                    AppendLine(slot, text, end);
                }
            } else {
                AppendLine(rest_, text, end);
            }
            return true;
        }
        switch (walk_.where) {
        case SectionWalk::Where::Record:
            if (capturing_)
                AppendLine(captured_[capturedNext_], text, end);
            return true;
        case SectionWalk::Where::FirstSettings: {
            const IniLine parsed = ParseLine(text, end);
            // Numbered keys leave the text here and live on as numbers in the digest; other lines
            // of the section fall through to rest_.
            const std::int32_t k = parsed.kind == IniLine::Kind::Key ? CanonicalRecordKey(parsed.name()) : -1;
            if (k >= 0) {
                stamp(k, parsed.value());
                return true;
            }
            break;
        }
        default: break;
        }
        AppendLine(rest_, text, end);
        return true;
    }

    // Turns the collected text into documents once the last line is in. The section still open at
    // the end of the file has no header after it, so endSection() must run here before the slots
    // are counted.
    void finish()
    {
        endSection();
        // The bytes are text already: a blank line ahead keeps parse() from taking their start
        // for a byte-order mark a second time.
        rest_.prepend('\n');
        digest_.rest_ = IniDocument::parse(rest_);
        // With fewer than eight sections only the first slots are filled. After ten, slots 0 and 1
        // hold the ninth and tenth and the others the third to eighth, so the order of use given
        // here is not file order.
        for (int i = 0; i < std::min(capturedCount_, Newest); ++i) {
            auto lines = std::make_shared<IniDocument>(IniDocument::parse(captured_[i]));
            const IniSection* section = lines->section(ParseLine(captured_[i], LineEnd::None).name());
            if (!section)
                continue;
            const QByteArray name = LowerName(section->header.name());
            digest_.sections_.insert(name, ProfileDigest::SectionEntry{std::move(lines), ++digest_.clock_, false});
        }
        for (int i = 0; i < std::min(stampCount_, Newest); ++i) {
            const NewStamp& s = stamps_[i];
            digest_.stamps_.insert(s.k,
                                   ProfileDigest::StampEntry{QByteArray(s.value.data(), qsizetype(s.value.size())),
                                                             ++digest_.clock_, false});
        }
    }

private:
    void endSection()
    {
        if (!capturing_)
            return;
        capturing_ = false;
        capturedNext_ = (capturedNext_ + 1) % Newest;
        ++capturedCount_;
    }

    // Each line of a key counts towards the order and the highest number, but the first line alone
    // supplies the value and decides whether the key is in named_.
    void stamp(std::int32_t k, QByteArrayView value)
    {
        digest_.noteStampLine(k);
        if (!value.isEmpty())
            digest_.highest_ = std::max(digest_.highest_, k);
        if (digest_.seen_.contains(k))
            return;
        digest_.seen_.insert(k);
        if (IsName(value))
            digest_.named_.insert(k);
        NewStamp& s = stamps_[stampNext_];
        s.k = k;
        s.value.assign(value.data(), static_cast<std::size_t>(value.size()));
        stampNext_ = (stampNext_ + 1) % Newest;
        ++stampCount_;
    }

    struct NewStamp {
        std::int32_t k = 0;
        std::string value;
    };

    ProfileDigest& digest_;
    SectionWalk walk_;
    Bloom bloom_;
    QByteArray rest_;
    QByteArray captured_[Newest];
    int capturedNext_ = 0;
    // Runs on past Newest while capturedNext_ wraps, hence the std::min in finish().
    int capturedCount_ = 0;
    bool capturing_ = false;
    NewStamp stamps_[Newest];
    int stampNext_ = 0;
    int stampCount_ = 0;
};

// Starts from an empty digest, which also discards pending edits; the cache therefore reloads just
// those entries that are not dirty.
ProfileRead ProfileDigest::load(const QString& path, QString* reason)
{
    *this = ProfileDigest();
    path_ = path;
    // The stamp is used for its size alone, to choose the size of the Bloom table.
    const std::optional<FileStamp> stamp = platform().fileSystem->stamp(path);
    DigestBuilder builder(*this, stamp ? stamp->size : 0);
    const ProfileRead read = ReadProfileLines(
        path, reason, [&builder](QByteArrayView text, LineEnd end) { return builder.line(text, end); });
    // A read that fails midway may already have added lines, so the digest is emptied again and
    // keeps nothing but its path.
    if (read != ProfileRead::Read) {
        *this = ProfileDigest();
        path_ = path;
        return read;
    }
    builder.finish();
    return read;
}

// Adds to the digest as it stands, so the caller empties it first, as apply() does.
void ProfileDigest::build(QByteArrayView data)
{
    DigestBuilder builder(*this, data.size());
    ForEachProfileLine(data, [&builder](QByteArrayView text, LineEnd end) { return builder.line(text, end); });
    builder.finish();
}

// Goes over the text the pending edits start from: the bytes of a pending whole-file replacement,
// or else the file on disk. Other pending edits are not in that text, which is why the entries
// they changed are pinned.
template <class OnLine>
void ProfileDigest::scan(OnLine&& onLine)
{
    if (replacedBase_)
        ForEachProfileLine(*replacedBase_, onLine);
    else
        ReadProfileLines(path_, nullptr, onLine);
}

// Once a memo exceeds 6144 entries, the least recently used unpinned ones go until 3072 of them
// are left. With 7000 entries, 1000 of them pinned, 2928 are erased. Pinned entries stay because
// the file does not hold their values yet.
void ProfileDigest::trimMemo()
{
    const auto trim = [](auto& memo) {
        if (memo.size() <= MemoLimit)
            return;
        std::vector<std::uint64_t> uses;
        for (auto it = memo.cbegin(); it != memo.cend(); ++it)
            if (!it->pinned)
                uses.push_back(it->used);
        if (uses.size() <= static_cast<std::size_t>(MemoLimit / 2))
            return;
        const std::size_t drop = uses.size() - static_cast<std::size_t>(MemoLimit / 2);
        // clock_ gives each use a number of its own, so erasing up to the drop-th smallest removes
        // exactly that many.
        std::nth_element(uses.begin(), uses.begin() + static_cast<std::ptrdiff_t>(drop - 1), uses.end());
        const std::uint64_t upTo = uses[drop - 1];
        for (auto it = memo.begin(); it != memo.end();)
            it = !it->pinned && it->used <= upTo ? memo.erase(it) : std::next(it);
    };
    trim(stamps_);
    trim(sections_);
}

// Loads a window of 2048 numbers that lies mostly ahead of k: for 5000 it covers 4488 to 6535, for
// 100 it covers 0 to 2047. One scan then serves the keys a reader asks for next.
void ProfileDigest::fetchStamps(std::int32_t k)
{
    trimMemo();
    const std::int64_t low = std::max<std::int64_t>(0, static_cast<std::int64_t>(k) - FetchWindow / 4);
    const std::int64_t high = std::min<std::int64_t>(std::numeric_limits<std::int32_t>::max(), low + FetchWindow);
    std::vector<bool> found(static_cast<std::size_t>(high - low));
    window_.clear();
    SectionWalk walk;
    scan([&](QByteArrayView text, LineEnd end) {
        // Has to be read before step(), which moves the walk on to the new section when the line
        // is a header.
        const bool inSettings = walk.where == SectionWalk::Where::FirstSettings;
        if (walk.step(text, end))
            return !inSettings; // past the first settings section: done
        if (!inSettings)
            return true;
        const IniLine line = ParseLine(text, end);
        const std::int32_t at = line.kind == IniLine::Kind::Key ? CanonicalRecordKey(line.name()) : -1;
        // The -1 of other lines is below low, so it is turned away before it could serve as an
        // index; a number already found keeps the value of its first line.
        if (at < low || at >= high || found[static_cast<std::size_t>(at - low)])
            return true;
        found[static_cast<std::size_t>(at - low)] = true;
        StampEntry& entry = stamps_[at];
        // A pinned entry holds a pending value newer than the line just read.
        if (!entry.pinned) {
            entry.value = line.value().toByteArray();
            entry.used = ++clock_;
            if (IsRecordSection(line.value()))
                window_.push_back(line.value().toByteArray());
        }
        return true;
    });
}

// Null means the section has no such key. After a settings replacement stamps_ holds all its keys,
// so a miss needs no scan; otherwise seen_ spares the scan for numbers the file lacks.
const ProfileDigest::StampEntry* ProfileDigest::stampEntry(std::int32_t k)
{
    auto it = stamps_.find(k);
    if (it == stamps_.end()) {
        if (settingsReplaced_ || !seen_.contains(k))
            return nullptr;
        fetchStamps(k);
        it = stamps_.find(k);
        if (it == stamps_.end())
            it = stamps_.insert(k, StampEntry{}); // gone from the file since
    }
    it->used = ++clock_;
    return &*it;
}

// Fetches the section asked for together with those named by the last stamp window, so going
// through records in order costs about one scan per window instead of one per record.
void ProfileDigest::fetchSections(QByteArrayView name)
{
    trimMemo();
    // The names asked for: this one and those of the DateStamp keys fetched last that are not
    // known yet (the next records a reader will ask for).
    QHash<QByteArray, bool> wanted;
    QSet<std::uint64_t> hashes;
    const auto want = [&](QByteArrayView wantedName) {
        QByteArray lower = LowerName(wantedName);
        // A section already known is left alone, so a pinned one with pending changes is not
        // replaced by the file's lines.
        if (sections_.contains(lower) || wanted.contains(lower))
            return;
        hashes.insert(Hash64(lower));
        wanted.insert(std::move(lower), false);
    };
    want(name);
    for (const QByteArray& next : window_)
        want(next);
    window_.clear();
    qsizetype left = wanted.size();
    SectionWalk walk;
    QByteArray captured;
    QByteArray capturedName;
    // Stores the section captured so far. It runs at each header and once more after the scan,
    // because the last section of a file has no header behind it.
    const auto keep = [&] {
        if (capturedName.isEmpty())
            return;
        sections_.insert(capturedName,
                         SectionEntry{std::make_shared<IniDocument>(IniDocument::parse(captured)), ++clock_, false});
        capturedName.clear();
        --left;
    };
    scan([&](QByteArrayView text, LineEnd end) {
        if (walk.step(text, end)) {
            keep();
            if (left == 0)
                return false;
            // The hash turns away most sections before their names are copied and lowered; the
            // lookup in wanted then settles the match, and its flag rejects a later section of the
            // same name.
            if (walk.where != SectionWalk::Where::Record || !hashes.contains(Hash64(walk.name())))
                return true;
            QByteArray lower = LowerName(walk.name());
            const auto it = wanted.find(lower);
            if (it == wanted.end() || it.value())
                return true;
            it.value() = true;
            capturedName = std::move(lower);
            captured.resize(0);
            AppendLine(captured, text, end);
            return true;
        }
        if (!capturedName.isEmpty())
            AppendLine(captured, text, end);
        return true;
    });
    keep();
    // A name that was not met gets an entry with null lines, which answers the next question
    // without a scan and gives sectionEntry() the entry it goes on to use.
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        if (!it.value())
            sections_.insert(it.key(), SectionEntry{nullptr, ++clock_, false});
}

ProfileDigest::SectionEntry* ProfileDigest::sectionEntry(QByteArrayView name)
{
    const QByteArray lower = LowerName(name);
    auto it = sections_.find(lower);
    if (it == sections_.end()) {
        fetchSections(name);
        it = sections_.find(lower);
    }
    it->used = ++clock_;
    return &*it;
}

// The view points into a memo entry or rest_, so use it before calling the digest again: a later
// fetch may trim the entry, and an edit may replace the value.
std::optional<QByteArrayView> ProfileDigest::value(QByteArrayView section, QByteArrayView key)
{
    if (IsRecordSection(section)) {
        const SectionEntry* entry = sectionEntry(section);
        return entry->lines ? entry->lines->value(section, key) : std::nullopt;
    }
    if (IsSettings(section)) {
        if (const std::int32_t k = CanonicalRecordKey(key); k >= 0) {
            const StampEntry* entry = stampEntry(k);
            // An entry without a value stands for a key that was removed or has gone from the
            // file.
            if (!entry || !entry->value)
                return std::nullopt;
            return QByteArrayView(*entry->value);
        }
    }
    return rest_.value(section, key);
}

bool ProfileDigest::hasSection(QByteArrayView section)
{
    if (IsRecordSection(section))
        return sectionEntry(section)->lines != nullptr;
    return rest_.hasSection(section);
}

// Counts any line with a value, repeated keys included, as the first pass does. It does not see
// pending edits, so highestRecordKey() calls it only when there are none.
std::int32_t ProfileDigest::scannedHighest()
{
    std::int32_t highest = 0;
    SectionWalk walk;
    scan([&](QByteArrayView text, LineEnd end) {
        const bool inSettings = walk.where == SectionWalk::Where::FirstSettings;
        if (walk.step(text, end))
            return !inSettings;
        if (!inSettings)
            return true;
        const IniLine line = ParseLine(text, end);
        const std::int32_t k = line.kind == IniLine::Kind::Key ? CanonicalRecordKey(line.name()) : -1;
        if (k > highest && !line.value().isEmpty())
            highest = k;
        return true;
    });
    return highest;
}

std::int32_t ProfileDigest::wholeFileHighest()
{
    // Only when a pending edit lowered the highest key: the file with the edits applied, whole.
    IniDocument whole;
    FileSystem* fs = platform().fileSystem;
    if (const std::optional<QByteArray> data = fs && !path_.isEmpty() ? fs->readAll(path_) : std::nullopt)
        whole = IniDocument::parse(*data);
    for (const ProfileEdit& edit : pending_)
        ApplyProfileEdit(whole, edit);
    const IniSection* settings = whole.section(SettingsName);
    return settings ? HighestRecordKeyOf(*settings) : 0;
}

std::int32_t ProfileDigest::highestRecordKey()
{
    if (!highestKnown_) {
        // This answer is not stored, so it is worked out anew on each call until the edits are
        // written or the file is replaced.
        if (!pending_.empty())
            return wholeFileHighest();
        highest_ = scannedHighest();
        highestKnown_ = true;
    }
    // rest_ can hold keys with leading zeros that highest_ leaves out: with highest_ at 41 and a
    // "DateStamp0042" line, the result is 42.
    const IniSection* settings = rest_.section(SettingsName);
    return std::max(highest_, settings ? HighestRecordKeyOf(*settings) : 0);
}

// stampsInOrder_ holds while the numbers strictly rise from line to line; 3, 5, 5 or 5, 3 clears
// it, and later lines do not set it again.
void ProfileDigest::noteStampLine(std::int32_t k)
{
    stampsInOrder_ = stampsInOrder_ && k > lastStampLine_;
    lastStampLine_ = std::max(lastStampLine_, k);
}

// Records a pending value for key k, or its removal when there is none. The pinned entry shields
// the change from scans, which still read the old line.
void ProfileDigest::setStamp(std::int32_t k, std::optional<QByteArray> value)
{
    StampEntry& entry = stamps_[k];
    entry.used = ++clock_;
    entry.pinned = true;
    if (value) {
        // A new key goes after the last key of the section.
        if (!seen_.contains(k))
            noteStampLine(k);
        seen_.insert(k);
        if (IsName(*value))
            named_.insert(k);
        else
            named_.remove(k);
        if (!value->isEmpty())
            highest_ = std::max(highest_, k);
        else if (k == highest_)
            highestKnown_ = false; // a later line of the key may hold the highest still
    } else {
        // The entry itself stays, pinned and without a value, so that stampEntry() finds the
        // removal instead of fetching the old line.
        seen_.remove(k);
        named_.remove(k);
        if (k == highest_)
            highestKnown_ = false;
    }
    entry.value = std::move(value);
}

// The entries are the whole new content, so the highest number is known again and nothing more is
// needed from the old section. Numbered keys become pinned stamps and the other lines go to rest_.
void ProfileDigest::replaceSettings(const ProfileEdit& edit)
{
    stamps_.clear();
    seen_.clear();
    named_.clear();
    highest_ = 0;
    highestKnown_ = true;
    settingsReplaced_ = true;
    lastStampLine_ = -1;
    stampsInOrder_ = true;
    std::vector<QByteArrayView> kept;
    for (const QByteArray& entry : edit.entries) {
        const IniLine line = ParseLine(entry, LineEnd::CrLf);
        const std::int32_t k = line.kind == IniLine::Kind::Key ? CanonicalRecordKey(line.name()) : -1;
        if (k < 0) {
            kept.push_back(entry);
            continue;
        }
        noteStampLine(k);
        if (!line.value().isEmpty())
            highest_ = std::max(highest_, k);
        if (seen_.contains(k))
            continue;
        seen_.insert(k);
        if (IsName(line.value()))
            named_.insert(k);
        stamps_.insert(k, StampEntry{line.value().toByteArray(), ++clock_, true});
    }
    rest_.replaceSection(edit.section, kept);
}

void ProfileDigest::applyToSettings(const ProfileEdit& edit, std::int32_t k)
{
    if (edit.kind == ProfileEdit::Kind::RemoveKey) {
        if (rest_.hasSection(edit.section))
            setStamp(k, std::nullopt);
        return;
    }
    // setValue appends a missing section, and the line reads back as the file would hold it.
    if (!rest_.hasSection(edit.section))
        rest_.replaceSection(edit.section, {});
    // Passing the value through a parsed line trims it and strips enclosing quotes, so a read
    // before the write gives the same as one after it. The key "k" is just a placeholder.
    QByteArray text = QByteArrayLiteral("k=") + edit.value;
    setStamp(k, ParseLine(text, LineEnd::CrLf).value().toByteArray());
}

void ProfileDigest::apply(const ProfileEdit& edit)
{
    pending_.push_back(edit);
    if (edit.kind == ProfileEdit::Kind::ReplaceFile) {
        // The queue is set aside because the reset would empty it, and the new bytes become the
        // base that later scans read in place of the old file.
        std::vector<ProfileEdit> pending = std::move(pending_);
        const QString path = path_;
        *this = ProfileDigest();
        path_ = path;
        build(edit.value);
        replacedBase_ = edit.value;
        pending_ = std::move(pending);
        return;
    }
    const QByteArrayView section = edit.section;
    if (IsRecordSection(section)) {
        // A replaced section needs nothing of the file; a changed one needs its lines.
        SectionEntry* entry = nullptr;
        if (edit.kind == ProfileEdit::Kind::ReplaceSection) {
            entry = &sections_[LowerName(section)];
            entry->lines = std::make_shared<IniDocument>();
        } else {
            // Setting a key in a missing section starts an empty document; removing one leaves the
            // lines null, so the section still counts as missing.
            entry = sectionEntry(section);
            if (!entry->lines && edit.kind == ProfileEdit::Kind::SetValue)
                entry->lines = std::make_shared<IniDocument>();
        }
        entry->pinned = true;
        entry->used = ++clock_;
        if (entry->lines)
            ApplyProfileEdit(*entry->lines, edit);
        return;
    }
    if (IsSettings(section)) {
        if (edit.kind == ProfileEdit::Kind::ReplaceSection) {
            replaceSettings(edit);
            return;
        }
        if (const std::int32_t k = CanonicalRecordKey(edit.key); k >= 0) {
            applyToSettings(edit, k);
            return;
        }
    }
    ApplyProfileEdit(rest_, edit);
}

// To be called once the queued edits are in the file: scans read the disk again from here on, and
// the unpinned entries may be trimmed because they can be fetched back.
void ProfileDigest::committed()
{
    pending_.clear();
    replacedBase_.reset();
    settingsReplaced_ = false;
    for (StampEntry& entry : stamps_)
        entry.pinned = false;
    for (SectionEntry& entry : sections_)
        entry.pinned = false;
}

} // namespace nettal
