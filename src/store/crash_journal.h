#pragma once

// The crash journal: while monitoring, the recorded totals are written beside the settings
// file at most every JournalIntervalMs, so that a run that ends without saving (a kill, a
// power cut, a crash of the session) loses at most that much counted traffic. An orderly
// shutdown removes it after the state was saved; the next start recovers one left behind.

#include "store/fixed64.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace nettal {

inline constexpr std::int64_t JournalIntervalMs = 10000;

struct JournalEntry {
    Fixed64 sent;
    Fixed64 rcvd;
    Fixed64 duration;
    QString ipAddress;
    QDateTime moment; // local time, whole seconds
    qint64 writer = 0; // process id of the run that wrote it
    bool operator==(const JournalEntry&) const = default;
};

// The journal of the program's own settings file: its path with ".journal" appended.
QString JournalPath();

QByteArray JournalText(const JournalEntry& entry);
// nullopt when the text is not a whole journal (damaged, cut, edited).
std::optional<JournalEntry> ParseJournal(QByteArrayView text);

// The end of every poll: writes the journal when the recorded values differ from the ones
// written last and the last write is at least JournalIntervalMs old.
void UpdateCrashJournal();
// Writes the recorded values now (a save that failed at shutdown). False when it failed.
bool WriteCrashJournal();
// The values now recorded count as written (start of a run, after loading).
void ResetCrashJournal();
// After the state was saved.
void RemoveCrashJournal();

// What a recovery found and did.
struct JournalRecovery {
    JournalEntry entry;
    bool recorded = false; // appended to the settings file as a record
};

// Start-up, after LoadState: a journal left behind by a run that did not save is appended as
// a record named by its moment and its totals become the loaded totals. A damaged journal, or
// one not newer than the newest record, is ignored with a line on standard error and removed;
// one whose writer still runs (a second instance was started on the same file) is left alone.
std::optional<JournalRecovery> RecoverCrashJournal();

} // namespace nettal
