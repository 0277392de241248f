#include "store/record_scan.h"

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/name_hash_set.h"
#include "store/name_index.h"
#include "store/profile_cache.h"
#include "store/profile_file.h"
#include "store/profile_lines.h"
#include "store/profile_text.h"
#include "store/profile_value.h"
#include "store/settings_store.h"
#include "store/transfer_records.h"

#include <QHash>

#include <string>
#include <utility>
#include <vector>

namespace nettal {

namespace {

// DateStamp values read at a time; the settings are read again from where the last ended.
constexpr std::size_t NamesAtATime = 131072;
// Sections passed over before their DateStamp key came up (a file Nettal wrote has the first
// record before the settings); beyond this many the file is read whole instead.
constexpr qsizetype SkippedLimit = 4096;

// A record section's values as GetPrivateProfileValues reads them.
struct SectionValues {
    bool found = false;
    std::string raw[4];
};

QByteArrayView View(const std::string& text)
{
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsHeaderStart(QByteArrayView text)
{
    qsizetype first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    return first < text.size() && text[first] == '[';
}

// The DateStamp lines of the first settings section, a window at a time, each window read
// from where the last one ended. Only for a file whose lines stand in rising order of k.
class RecordNames {
public:
    explicit RecordNames(const QString& file) : file_(file) {}

    // The value of the DateStamp k line (`found` false when there is none), for k rising from
    // call to call. False when the file could not be read so.
    bool next(std::int32_t k, QByteArrayView& value, bool& found)
    {
        for (;;) {
            while (at_ < entries_.size() && entries_[at_].k < k)
                ++at_;
            if (at_ < entries_.size()) {
                found = entries_[at_].k == k;
                const qsizetype begin = at_ == 0 ? 0 : entries_[at_ - 1].end;
                value = QByteArrayView(names_).sliced(begin, entries_[at_].end - begin);
                return true;
            }
            if (done_) {
                found = false;
                return true;
            }
            if (!refill())
                return false;
        }
    }

private:
    struct Entry {
        std::int32_t k;
        qsizetype end; // of its value in names_
    };

    bool refill()
    {
        names_.resize(0);
        entries_.clear();
        at_ = 0;
        std::int64_t skip = resume_;
        std::int64_t offset = std::max<std::int64_t>(resume_, 0);
        bool inSettings = resume_ >= 0;
        bool stopped = false;
        bool first = true;
        const auto onLine = [&](QByteArrayView text, LineEnd end) {
            const std::int64_t start = offset;
            offset += text.size() + ProfileLineEndSize(end);
            if (!inSettings) {
                if (IsHeaderStart(text)) {
                    const IniLine header = ParseProfileLine(text, end);
                    inSettings = header.kind == IniLine::Kind::Header && !IsRecordSection(header.name())
                        && EqualIgnoringCase(header.name(), SettingsSection);
                }
                return true;
            }
            const IniLine line = ParseProfileLine(text, end);
            if (line.kind == IniLine::Kind::Header) {
                done_ = true;
                return false;
            }
            const std::int32_t k = line.kind == IniLine::Kind::Key ? CanonicalRecordKey(line.name()) : -1;
            if (k < 0)
                return true;
            if (entries_.size() >= NamesAtATime) {
                resume_ = start;
                return false;
            }
            names_.append(line.value());
            entries_.push_back({k, names_.size()});
            return true;
        };
        ProfileLineSplitter splitter;
        bool utf16 = false;
        const bool read = platform().fileSystem->readPieces(file_, [&](QByteArrayView piece) {
            if (first) {
                first = false;
                // UTF-16 is decoded whole; its offsets are no file offsets.
                utf16 = OpensAsUtf16(piece);
                if (utf16)
                    return false;
                if (skip < 0 && piece.startsWith("\xEF\xBB\xBF")) {
                    piece = piece.sliced(3);
                    offset = 3;
                }
            }
            if (skip > 0) {
                if (piece.size() <= skip) {
                    skip -= piece.size();
                    return true;
                }
                piece = piece.sliced(skip);
                skip = 0;
            }
            stopped = !splitter.feed(piece, onLine);
            return !stopped;
        });
        if (utf16 || (!read && !stopped))
            return false;
        if (!stopped) {
            splitter.finish(onLine);
            done_ = true;
        }
        return true;
    }

    const QString& file_;
    QByteArray names_;
    std::vector<Entry> entries_;
    std::size_t at_ = 0;
    std::int64_t resume_ = -1; // the file offset of the first line not read yet; -1: the start
    bool done_ = false; // the first settings section was read to its end
};

// The records in one pass over the record sections in file order, with the names of the
// DateStamp keys in order of k beside it: in a file Nettal wrote they agree, so each record
// costs a step of each. Where a name may have come before (a section of a name passed
// already) the pass gives up at that record, and the caller reads the rest otherwise.
class RecordPass {
public:
    RecordPass(const QString& file, std::int32_t last, const std::function<bool(const ScannedRecord&)>& visit)
        : file_(file), lastK_(last), visit_(visit), names_(file)
    {
        passed_.reserve(static_cast<std::size_t>(std::min<std::int32_t>(last, 1 << 22)));
    }

    enum class Outcome { Done, Stopped, GaveUp };

    // Reads the records from 1 on; `next` is the first one not visited when it gave up.
    Outcome run(std::int32_t& next)
    {
        if (advance()) {
            QString reason;
            const ProfileRead read =
                ReadProfileLines(file_, &reason, [this](QByteArrayView text, LineEnd end) { return line(text, end); });
            if (done_ || outcome_ != Outcome::Done) {
                // visited all, stopped, or given up
            } else if (read == ProfileRead::Read) {
                if (inRecord_)
                    sectionEnded();
                ended_ = true;
                if (outcome_ == Outcome::Done)
                    advance();
            } else {
                outcome_ = Outcome::GaveUp;
            }
        }
        next = k_;
        return outcome_;
    }

private:
    bool line(QByteArrayView text, LineEnd end)
    {
        if (IsHeaderStart(text)) {
            const IniLine header = ParseProfileLine(text, end);
            if (header.kind == IniLine::Kind::Header) {
                if (inRecord_ && !sectionEnded())
                    return false;
                inRecord_ = IsRecordSection(header.name());
                if (inRecord_) {
                    header_.assign(header.name().data(), static_cast<std::size_t>(header.name().size()));
                    current_ = SectionValues();
                    current_.found = true;
                    std::fill(std::begin(set_), std::end(set_), false);
                }
                return true;
            }
        }
        if (!inRecord_)
            return true;
        const IniLine parsed = ParseProfileLine(text, end);
        if (parsed.kind != IniLine::Kind::Key)
            return true;
        for (int i = 0; i < 4; ++i) {
            if (!set_[i] && EqualIgnoringCase(parsed.name(), RecordKeys[i])) {
                set_[i] = true;
                current_.raw[i].assign(parsed.value().data(), static_cast<std::size_t>(parsed.value().size()));
            }
        }
        return true;
    }

    // False to stop the pass.
    bool sectionEnded()
    {
        const QByteArrayView header(header_.data(), static_cast<qsizetype>(header_.size()));
        if (waiting_ && EqualIgnoringCase(header, View(wanted_))) {
            // The first section of the name: one before would have been matched or skipped.
            passed_.insert(ProfileNameHash(header));
            lastName_ = wanted_;
            lastValues_ = current_;
            waiting_ = false;
            if (!emit(View(wantedSection_), &lastValues_))
                return false;
            return advance();
        }
        if (!passed_.insert(ProfileNameHash(header)))
            return true; // a later section of a name passed, or one of the same hash
        if (skipped_.size() >= SkippedLimit) {
            outcome_ = Outcome::GaveUp;
            return false;
        }
        skipped_.insert(header.toByteArray().toLower(), current_);
        return true;
    }

    // Visits the records that need no further section; false to stop the pass.
    bool advance()
    {
        while (k_ <= lastK_) {
            if (waiting_ && !ended_)
                return true;
            if (waiting_) {
                // Every section passed: there is none of the name.
                lastName_ = wanted_;
                lastValues_ = SectionValues();
                waiting_ = false;
                if (!emit(View(wantedSection_), &lastValues_))
                    return false;
                continue;
            }
            QByteArrayView value;
            bool found = false;
            if (!names_.next(k_, value, found)) {
                outcome_ = Outcome::GaveUp;
                return false;
            }
            const QByteArrayView section =
                ProfileValueAsBufferHolds(found ? value : QByteArrayView(), ProfileValueBufferSize);
            const QByteArrayView lookup = TrimmedProfileName(section);
            if (section.isEmpty() || !IsRecordSection(lookup)) {
                if (!emit(section, nullptr))
                    return false;
                continue;
            }
            if (EqualIgnoringCase(lookup, View(lastName_))) {
                if (!emit(section, &lastValues_))
                    return false;
                continue;
            }
            if (!skipped_.isEmpty()) {
                if (const auto it = skipped_.constFind(lookup.toByteArray().toLower()); it != skipped_.cend()) {
                    if (!emit(section, &it.value()))
                        return false;
                    continue;
                }
            }
            // A name passed already may be one matched before: not followed here.
            if (passed_.contains(ProfileNameHash(lookup))) {
                outcome_ = Outcome::GaveUp;
                return false;
            }
            // Kept in buffers that keep their room: this happens at every record.
            wanted_.assign(lookup.data(), static_cast<std::size_t>(lookup.size()));
            wantedSection_.assign(section.data(), static_cast<std::size_t>(section.size()));
            waiting_ = true;
        }
        outcome_ = Outcome::Done;
        done_ = true;
        return false;
    }

    // Visits record k_ named `section`, with the values of its record section (null: the
    // section is no record's, and the profile functions read it).
    bool emit(QByteArrayView section, const SectionValues* values)
    {
        record_.k = k_;
        record_.sectionFound = false;
        if (section.isEmpty()) {
            record_.values = RecordValues();
        } else if (!values) {
            const QByteArray name = TrimmedProfileName(section).toByteArray();
            QByteArrayView raw[4];
            GetPrivateProfileValues(name, RecordKeys, raw, 4, ProfileValueBufferSize, file_);
            record_.values = RecordFromValues(section, raw);
            record_.sectionFound = ProfileSectionExists(name, file_);
        } else {
            QByteArrayView raw[4];
            for (int i = 0; i < 4; ++i)
                raw[i] = ProfileValueAsBufferHolds(
                    QByteArrayView(values->raw[i].data(), static_cast<qsizetype>(values->raw[i].size())),
                    ProfileValueBufferSize);
            record_.values = RecordFromValues(section, raw);
            record_.sectionFound = values->found;
        }
        ++k_;
        if (!visit_(record_)) {
            outcome_ = Outcome::Stopped;
            return false;
        }
        return true;
    }

    const QString& file_;
    const std::int32_t lastK_;
    const std::function<bool(const ScannedRecord&)>& visit_;
    RecordNames names_;
    std::int32_t k_ = 1;
    ScannedRecord record_;
    Outcome outcome_ = Outcome::Done;
    bool done_ = false;
    bool ended_ = false; // every section passed
    // The section being read.
    bool inRecord_ = false;
    std::string header_;
    SectionValues current_;
    bool set_[4] = {};
    // The name record k_ waits for.
    bool waiting_ = false;
    std::string wanted_;
    std::string wantedSection_;
    std::string lastName_;
    SectionValues lastValues_;
    NameHashSet passed_;
    QHash<QByteArray, SectionValues> skipped_;
};

// Records `from` to `last` from the file parsed whole, as the readers read them.
void ScanWhole(const QString& file, std::int32_t from, std::int32_t last,
               const std::function<bool(const ScannedRecord&)>& visit)
{
    const std::optional<QByteArray> data = platform().fileSystem->readAll(file);
    if (!data) {
        ScannedRecord record;
        for (std::int32_t k = from; k > 0 && k <= last; ++k) {
            record.k = k;
            record.values = ReadRecord(file, k);
            record.sectionFound = !record.values.section.isEmpty() && ProfileSectionExists(record.values.section, file);
            if (!visit(record))
                return;
        }
        return;
    }
    const IniDocument whole = IniDocument::parse(*data);
    ScannedRecord record;
    for (std::int32_t k = from; k > 0 && k <= last; ++k) {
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

} // namespace

void ScanRecords(const QString& file, std::int32_t last, const std::function<bool(const ScannedRecord&)>& visit)
{
    if (last <= 0)
        return;
    const ProfileDigest* digest = ProfileForReading(file);
    std::int32_t from = 1;
    // Pending writes are not in the file yet, and keys out of order are not read in step.
    if (digest && digest->pending().empty() && digest->recordKeysInOrder()) {
        RecordPass pass(file, last, visit);
        if (pass.run(from) != RecordPass::Outcome::GaveUp)
            return;
    }
    ScanWhole(file, from, last, visit);
}

} // namespace nettal
