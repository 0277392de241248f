#pragma once

// The usage a settings file holds: its transfer records, the totals of a running or
// interrupted run its crash journal holds beyond them, and the settings that define billing
// periods and the transfer limit. Only reads.

#include "store/fixed64.h"
#include "usage/period_totals.h"
#include "usage/record_date_reader.h"
#include "usage/sample_names.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace nettal {

struct UsageFile {
    QString path;
    QList<UsageSample> samples; // records 1 to n, then the journal's totals when newer
    // Where the records' names are held; a sample's name refers into it, so a sample is used
    // while its UsageFile (or a copy of it) is kept.
    std::shared_ptr<const SampleNames> names;
    std::int32_t records = 0; // the file's records read
    bool newestOnly = false; // samples holds only the newest record's (UsageKeep::NewestRecord)
    RecordDateReader::Names recordNames; // of the records, gathered as they were read
    bool fromJournal = false; // the last sample is the journal's
    std::optional<QDateTime> journalMoment;
    bool resetEnabled = false;
    std::uint8_t resetCode = 0;
    std::optional<QDate> resetLast; // the day the reset last ran: the file's, or the journal's when later
    std::optional<Fixed64> transferLimit; // set when the limit is on
    std::optional<Fixed64> durationLimitMs; // likewise
};

// The journal that belongs to a settings file.
QString JournalPathOf(const QString& settingsFile);

// The settings of the file that define its billing period and its limits.
void ReadUsageSettings(const QString& path, UsageFile& usage);
// The day of the file's last reset, read with the formats of the samples' names (those handed
// over by `samples` in place of those `usage` holds).
void ReadUsageResetLast(const QString& path, UsageFile& usage);
void ReadUsageResetLast(const QString& path, UsageFile& usage, const SampleFeed& samples);

// "FILE: record K (NAME) is damaged (DAMAGE)": one line, as the report and the By-period view say it.
QString DamagedRecordText(const QString& file, qsizetype k, const QString& name, const QString& damage);

// Reads the file; false with a one-line reason when it cannot be read, is no settings file (binary
// data, no [Settings] section) or a record is damaged (a number with no record name, a name
// without "|", a name with no section, a value that is not a number that fits, a negative value,
// Sent and Rcvd whose sum does not fit).
// A damaged journal is left out with a one-line note in `note`.
// What ReadUsageFile keeps of the records: a sample of each, or only the newest one's (what
// the status needs; a report reads the others again through UsageFileFeed, so that a file of
// many records costs no memory of its size).
enum class UsageKeep { AllRecords, NewestRecord };

bool ReadUsageFile(const QString& path, UsageFile& usage, QString& error, QString& note,
                   UsageKeep keep = UsageKeep::AllRecords);

// The samples of the file's records in order and the journal's after them: those `usage`
// holds, or with only the newest held, the records read again from the file. `usage` must
// outlive the feed.
SampleFeed UsageFileFeed(const UsageFile& usage);

} // namespace nettal
