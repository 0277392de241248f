#pragma once

// What the profile functions need of one file, without its records held parsed: the file's
// other lines parsed (the settings, the back-end configuration, anything a user added), and of
// the records (the sections whose name holds '|' and the DateStamp<k> keys of the settings)
// only which k have a name, the newest few of them and a bounded memo of what was asked.
// Whatever it does not hold is read from the file again by a scan that stops where it can, so
// every read gives what IniDocument would give on the whole file; whether a name counts as a
// record decides only how fast it is read.

#include "store/ini_document.h"
#include "store/profile_edit.h"
#include "store/profile_lines.h"
#include "store/run_set.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nettal {

// k of a key written as DateStampKey(k) writes it (any letter case), -1 for any other key.
std::int32_t CanonicalRecordKey(QByteArrayView key);

// The highest k of the section's non-empty DateStamp keys, as HighestRecordKey counts them.
std::int32_t HighestRecordKeyOf(const IniSection& settings);

class ProfileDigest {
public:
    // Reads the file once; what ReadProfileLines gives (with the reason when it is not read).
    ProfileRead load(const QString& path, QString* reason);

    // Each as IniDocument gives it on the whole file with the pending edits applied. Views stay
    // valid until the next call.
    std::optional<QByteArrayView> value(QByteArrayView section, QByteArrayView key);
    bool hasSection(QByteArrayView section);
    std::int32_t highestRecordKey();
    // Whether the first settings section has a DateStamp k line at all.
    bool hasRecordKey(std::int32_t k) const { return seen_.contains(k); }
    // Whether DateStamp k holds a name (a value that is not empty as a C string).
    bool hasRecordName(std::int32_t k) const { return named_.contains(k); }
    // The last k of the unbroken run of named DateStamp keys from `from` on (from - 1: none).
    std::int64_t namedRunEnd(std::int32_t from) const { return named_.runEnd(from); }

    // Whether the DateStamp keys of the first settings section stand in rising order of k,
    // each once (as Nettal writes them), so that they can be read in step with the records.
    bool recordKeysInOrder() const { return stampsInOrder_; }

    // Applies the edit to what reads see and keeps it for the write of the file.
    void apply(const ProfileEdit& edit);
    const std::vector<ProfileEdit>& pending() const { return pending_; }
    // The pending edits are in the file now.
    void committed();

private:
    friend class DigestBuilder;

    struct StampEntry {
        std::optional<QByteArray> value; // of the first DateStamp<k> line; none: no such line
        std::uint64_t used = 0;
        bool pinned = false; // set by a pending edit: the file does not hold it yet
    };
    struct SectionEntry {
        std::shared_ptr<IniDocument> lines; // the first section of the name alone; null: none
        std::uint64_t used = 0;
        bool pinned = false;
    };

    void build(QByteArrayView data);
    template <class OnLine>
    void scan(OnLine&& onLine);
    const StampEntry* stampEntry(std::int32_t k);
    SectionEntry* sectionEntry(QByteArrayView name);
    void fetchStamps(std::int32_t k);
    void fetchSections(QByteArrayView name);
    void trimMemo();
    std::int32_t scannedHighest();
    std::int32_t wholeFileHighest();
    void applyToSettings(const ProfileEdit& edit, std::int32_t k);
    void replaceSettings(const ProfileEdit& edit);
    void setStamp(std::int32_t k, std::optional<QByteArray> value);
    void noteStampLine(std::int32_t k);

    QString path_;
    IniDocument rest_; // every line but the records
    RunSet seen_; // k with a DateStamp<k> line in the first settings section
    RunSet named_; // of those, the ones whose first line holds a name
    std::int32_t highest_ = 0; // of the DateStamp<k> keys, as HighestRecordKey counts
    bool highestKnown_ = true;
    std::int32_t lastStampLine_ = -1; // the highest k of a DateStamp line so far
    bool stampsInOrder_ = true;
    QHash<std::int32_t, StampEntry> stamps_;
    QHash<QByteArray, SectionEntry> sections_; // by the name in lower case
    std::vector<QByteArray> window_; // the names of the DateStamp keys fetched last
    std::uint64_t clock_ = 0;
    std::vector<ProfileEdit> pending_;
    // Until the pending edits are written: the bytes a ReplaceFile edit gave the file, which
    // scans read instead of the file, and whether the first settings section was replaced
    // (its DateStamp keys are then all in stamps_).
    std::optional<QByteArray> replacedBase_;
    bool settingsReplaced_ = false;
};

} // namespace nettal
