#pragma once

// The crash journal: while the program runs, the recorded totals are written beside the
// settings file, so that a run that ends without saving (a kill, a power cut, a crash of the
// session) loses at most JournalIntervalMs of counted traffic. It names the settings file it
// was written for, the period its totals count from (the last reset) and the record they
// continue, so that it is applied only where it belongs. An orderly shutdown removes it after
// the state was saved; the next start recovers one left behind or keeps it aside and says why.

#include "store/fixed64.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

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
    QString file; // the settings file it was written for
    QDateTime period; // the last reset its totals count from, whole seconds
    std::int32_t baseRecord = 0; // the record its totals continue: its number (0: none) ...
    QString baseName; // ... and its section name
    QByteArray writerBoot; // the boot the writer ran in and its start time there: with the
    qint64 writerStart = 0; // id they tell that process apart from a later one of that id
    bool resetSince = false; // the totals were reset in memory since the record it continues
    // Which write of its run it is (from 1; 0 in journals of earlier versions): of the file's
    // two slots, the whole one of the higher number is the journal.
    std::uint64_t sequence = 0;
    bool operator==(const JournalEntry&) const = default;
};

// The journal of the program's own settings file: its path with ".journal" appended.
QString JournalPath();

QByteArray JournalText(const JournalEntry& entry);
// The check of a journal's text up to its "Check=" line (no key: it tells damage, not forgery).
std::uint32_t JournalChecksum(QByteArrayView body);
// The journal a file holds: of its slots (each a journal text, filled up with line breaks),
// the whole one written last; nullopt when none is whole (damaged, cut, edited).
std::optional<JournalEntry> ParseJournal(QByteArrayView text);
// A journal file of two slots of slotBytes each, the first holding the text, the second empty.
QByteArray JournalFileText(const QByteArray& text, qsizetype slotBytes);

// This process as a journal names its writer.
JournalEntry WithThisWriter(JournalEntry entry);
// Whether the process that wrote the entry still runs: the same id, boot and start time, and
// not a zombie waiting to be reaped.
bool WriterRuns(const JournalEntry& entry);

struct RecordValues;
// Why the entry's totals cannot continue a record holding `newest` (empty when they can): they
// are negative, too large to hold, or, in the same period and without a reset since, lower.
QString JournalTotalsRefusal(const JournalEntry& entry, const RecordValues& newest, bool samePeriod);

// The end of every poll: writes the journal when the recorded values differ from the ones
// written and the next poll would come later than JournalIntervalMs after the last write;
// otherwise its own timer writes them when that time is up.
void UpdateCrashJournal();
// The same for a poll that counted its figures at countedAtMs (monotonic): a pass held up by a
// box (the first poll's question) counted only the traffic up to its start, so the interval runs
// from there, and the traffic of the wait, counted by the next pass, is written at once.
void UpdateCrashJournal(std::int64_t countedAtMs);
// The journal's timer: writes the values not written yet once JournalIntervalMs have passed
// since the last write. The program's timer calls it; tests and benchmarks call it directly.
void CrashJournalTimerDue();
// When the timer is to call next (monotonic ms), none when nothing waits to be written.
std::optional<std::int64_t> CrashJournalDueAtMs();
// Writes the recorded values now: a save that failed at shutdown, a reset. False when it failed.
bool WriteCrashJournal();
// What the journal on disk holds of this run.
struct CrashJournalState {
    std::optional<QDateTime> momentWritten; // when its figures were counted; none: this run wrote none
    QString writeError; // why the last write failed; empty when it worked
};
CrashJournalState CurrentCrashJournalState();
// The start of a run, after loading and recovery: the journal continues the newest record of
// the settings file and is written at once.
void StartCrashJournal();
// The settings file was started anew (a backup): the journal continues no record.
void CrashJournalFileRestarted();
// The values now recorded count as written, with nothing written (tests and benchmarks).
void ResetCrashJournal();
// After the state was saved.
void RemoveCrashJournal();
// Whether the journal on disk is written by another Nettal that still runs.
bool CrashJournalWriterRuns();

// What a recovery found and did.
struct JournalRecovery {
    enum class Outcome {
        None, // no journal
        Applied, // appended as a record (or, when not recorded, kept until it can be)
        AlreadySaved, // the settings file holds its totals: removed
        KeptAside, // renamed, not applied; reason says why
        LeftAlone, // its writer runs
        Refused, // a link, another user's or writable by others: not read, left where it is
    };
    Outcome outcome = Outcome::None;
    JournalEntry entry;
    bool recorded = false; // appended to the settings file as a record
    QString reason; // why it was kept aside
    QString keptAs; // the name it was kept under
    QStringList notes; // clock changes and reset moments found while applying it
};

// Start-up, after LoadState: a journal left behind by a run that did not save is appended as
// a record and its totals become the loaded totals, when it belongs to this settings file, to
// its period and to its newest record. Otherwise it is kept aside under another name; one
// whose writer still runs is left alone.
JournalRecovery RecoverCrashJournal();

// The start message's lines about the last run: empty when there is nothing to tell.
QStringList RecoveryMessage(bool lastRunEndedBadly, const JournalRecovery& recovery);

} // namespace nettal
