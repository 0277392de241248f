#include "store/crash_journal.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/proc_stat.h"
#include "platform/small_file.h"
#include "store/kept_aside.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/record_reader.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_accounting.h"
#include "store/transfer_records.h"
#include "store/write_trouble.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace nettal {

namespace {

// ParseJournal demands exactly this first line, so a change here makes the journals already on
// disk read as damaged.
constexpr char Header[] = "[Journal]\n";

struct Written {
    Fixed64 sent;
    Fixed64 rcvd;
    Fixed64 duration;
    // When the figures written were counted (monotonic); none: nothing written in this run.
    // The interval runs from there, not from the write: a write by the timer holds the figures
    // of the poll before it.
    std::optional<std::int64_t> atMs;
    // When the poll counted the figures not written yet.
    std::int64_t countedAtMs = 0;
    bool failureReported = false;
    // The moment of the figures on disk, when this run wrote any; why the last write failed.
    QDateTime momentWritten;
    QString writeError;
    // The record the totals continue, as the settings file had it at the start of the run or
    // of its new file.
    std::int32_t baseRecord = 0;
    QString baseName;
    // Another Nettal that still runs writes the journal of this file: this run keeps none.
    bool disabled = false;
    // The file this run wrote whole (its path and stamp) and the size of each of its two
    // slots: the writes after the first fill the slots in turn, in place, with one flush each,
    // so that a write cut short leaves the other slot whole.
    QString file;
    FileStamp stamp;
    qsizetype slotBytes = 0;
    std::uint64_t sequence = 0;
};

Written& written() { return store().internals.get<Written>(); }

} // namespace

std::uint32_t JournalChecksum(QByteArrayView text)
{
    std::uint32_t h = 2166136261u;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

namespace {

void Complain(const QString& text)
{
    std::fprintf(stderr, "Nettal: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Drops the fraction of a second, which the journal's ISO text does not hold, so that a time in
// memory and the same time read back compare equal. An invalid moment passes through unchanged.
QDateTime WholeSeconds(const QDateTime& moment)
{
    if (!moment.isValid())
        return moment;
    const QTime t = moment.time();
    return QDateTime(moment.date(), QTime(t.hour(), t.minute(), t.second()));
}

QByteArray ReadSmallFile(const char* path)
{
    return QByteArray::fromStdString(ReadSmallSystemFile(path, 4096).value_or(std::string()));
}

// The trimmed line end would otherwise break the journal's line format and the byte-for-byte
// comparison in WriterRuns.
QByteArray BootId() { return ReadSmallFile("/proc/sys/kernel/random/boot_id").trimmed(); }

std::optional<ProcStat> ReadProcStat(qint64 pid)
{
    return ParseProcStat(ReadSmallFile(QByteArray("/proc/" + QByteArray::number(pid) + "/stat").constData()));
}

// Exact equality, not "at least": totals that fall back to 0 after a reset must count as a change
// too.
bool SameRecordedValues(Fixed64 sent, Fixed64 rcvd, Fixed64 duration, const Written& w)
{
    return w.sent == sent && w.rcvd == rcvd && w.duration == duration;
}

JournalEntry Current()
{
    const MonitorStateRecord& m = store().MonitorState;
    JournalEntry entry;
    entry.sent = m.RecordedSent();
    entry.rcvd = m.RecordedRcvd();
    entry.duration = m.RecordedDuration();
    entry.ipAddress = m.IPAddress;
    entry.moment = WholeSeconds(platform().clock->now());
    entry.file = OwnIniFilePath();
    entry.period = WholeSeconds(store().Settings.TransferResetLast);
    entry.baseRecord = written().baseRecord;
    entry.baseName = written().baseName;
    entry.resetSince = m.ResetNotRecorded;
    return WithThisWriter(entry);
}

// Declared early because Write stops the timer, while the timer's signal leads back to Write
// through CrashJournalTimerDue.
QTimer* JournalTimer();

// Room for the text twice over, in whole kilobytes: later texts of the run (another address)
// still fit.
qsizetype SlotBytesFor(const QByteArray& text)
{
    return std::max<qsizetype>(2048, (2 * text.size() + 1023) / 1024 * 1024);
}

// Writes the entry in the slot after the last one written, or the whole file anew when there
// is none yet in this run, its text has outgrown the slot, or the file is no longer the one
// written.
bool WriteSlot(JournalEntry entry, const QString& path, QString* reason)
{
    Written& w = written();
    FileSystem& fs = *platform().fileSystem;
    entry.sequence = w.sequence + 1;
    const QByteArray text = JournalText(entry);
    if (w.file == path && w.slotBytes > 0 && text.size() <= w.slotBytes) {
        const QByteArray slot = text + QByteArray(w.slotBytes - text.size(), '\n');
        const std::int64_t offset = (entry.sequence - 1) % 2 * w.slotBytes;
        switch (fs.overwriteOwn(path, offset, slot, w.stamp, reason)) {
        case FileSystem::InPlace::Written: w.sequence = entry.sequence; return true;
        case FileSystem::InPlace::Failed: return false;
        case FileSystem::InPlace::Refused: break;
        }
    }
    // Begun anew: the first slot holds this write, the second none.
    entry.sequence = 1;
    const QByteArray first = JournalText(entry);
    const qsizetype slotBytes = SlotBytesFor(first);
    // Never writable by others: the next start applies only a journal no one else can have changed.
    if (!fs.writeAtomicOwn(path, JournalFileText(first, slotBytes), reason))
        return false;
    const std::optional<FileStamp> stamp = fs.stamp(path);
    w.file = stamp ? path : QString();
    w.stamp = stamp.value_or(FileStamp{});
    w.slotBytes = slotBytes;
    w.sequence = 1;
    return true;
}

bool Write(const JournalEntry& entry, std::int64_t countedAtMs)
{
    Written& w = written();
    if (w.disabled)
        return false;
    QString reason;
    const QString path = JournalPath();
    const bool ok = WriteSlot(entry, path, &reason);
    ReportWriteOutcome(path, ok, reason);
    w.writeError = ok ? QString() : reason;
    if (!ok) {
        // Said once a run: the poll tries again at every pass.
        if (!w.failureReported)
            Complain(QStringLiteral("the crash journal %1 cannot be written (%2).").arg(path, reason));
        w.failureReported = true;
        return false;
    }
    w.sent = entry.sent;
    w.rcvd = entry.rcvd;
    w.duration = entry.duration;
    w.atMs = countedAtMs;
    w.momentWritten = entry.moment;
    if (QTimer* timer = JournalTimer())
        timer->stop();
    return true;
}

// The timer lives as long as the application object; without one (headless tests) the
// polls and CrashJournalTimerDue do its work.
QTimer* JournalTimer()
{
    // The application object owns the timer. QPointer turns null when that object deletes it, so
    // no dangling pointer is handed out and a later application object gets a timer of its own.
    static QPointer<QTimer> timer;
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, [] { CrashJournalTimerDue(); });
    }
    return timer;
}

void ArmTimer(std::int64_t dueAtMs)
{
    QTimer* timer = JournalTimer();
    // The due time moves only with a write, which stops the timer.
    if (!timer || timer->isActive())
        return;
    // A due time already past gives 0, so the timer fires at the next turn of the event loop. With
    // 10000 due and 10400 now, -400 becomes 0.
    const std::int64_t wait = std::max<std::int64_t>(0, dueAtMs - platform().clock->monotonicMs());
    // The upper bound keeps the wait within one interval and is applied before the value is
    // narrowed to int.
    timer->start(static_cast<int>(std::min<std::int64_t>(wait, JournalIntervalMs)));
}

bool Unwritten()
{
    const MonitorStateRecord& m = store().MonitorState;
    return !SameRecordedValues(m.RecordedSent(), m.RecordedRcvd(), m.RecordedDuration(), written());
}

// Renames the journal to a name of its own that no other file has; the path it got, or empty.
QString KeepJournalAside(const QString& journal)
{
    QString reason;
    const QString name = KeepAside(journal, QStringLiteral("kept"), &reason);
    if (name.isEmpty())
        Complain(QStringLiteral("the crash journal %1 cannot be kept aside (%2).").arg(journal, reason));
    return name;
}

QString Whole(Fixed64 value) { return platform().locale.toString(static_cast<qlonglong>(value.truncated())); }

QString HoursMinutesSeconds(Fixed64 ms)
{
    // The sign once, before the hours ("-1:23:20"), for the totals of a journal kept aside.
    const qlonglong signedSeconds = ms.truncated() / 1000;
    const qlonglong seconds = signedSeconds < 0 ? -signedSeconds : signedSeconds;
    return QStringLiteral("%1%2:%3:%4")
        .arg(signedSeconds < 0 ? QStringLiteral("-") : QString())
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString MomentText(const QDateTime& moment) { return DateTimeToText(moment, platform().locale); }

// All three figures must reach the journal's; one that is smaller means the record does not cover
// the journal.
bool AtLeast(const RecordValues& record, const JournalEntry& entry)
{
    return record.sent >= entry.sent && record.rcvd >= entry.rcvd && record.duration >= entry.duration;
}

} // namespace

// Built from OwnIniFilePath, not from IniFileName, which can be empty.
QString JournalPath() { return OwnIniFilePath() + QStringLiteral(".journal"); }

QByteArray JournalText(const JournalEntry& entry)
{
    const QLocale c = QLocale::c();
    QByteArray body = Header;
    body += "Sent=" + entry.sent.toText(c).toLatin1() + '\n';
    body += "Rcvd=" + entry.rcvd.toText(c).toLatin1() + '\n';
    body += "Duration=" + entry.duration.toText(c).toLatin1() + '\n';
    body += "IPAddress=" + entry.ipAddress.toUtf8() + '\n';
    body += "Moment=" + entry.moment.toString(Qt::ISODate).toLatin1() + '\n';
    body += "Writer=" + QByteArray::number(entry.writer) + '\n';
    // A path may hold any byte but NUL, a line break too.
    body += "File=" + QUrl::toPercentEncoding(entry.file, "/") + '\n';
    body += "Period=" + entry.period.toString(Qt::ISODate).toLatin1() + '\n';
    body += "Base=" + QByteArray::number(entry.baseRecord) + '\n';
    body += "BaseName=" + QUrl::toPercentEncoding(entry.baseName, "|:./ ") + '\n';
    body += "Boot=" + entry.writerBoot + '\n';
    body += "Started=" + QByteArray::number(entry.writerStart) + '\n';
    body += QByteArray("Reset=") + (entry.resetSince ? '1' : '0') + '\n';
    if (entry.sequence > 0)
        body += "Sequence=" + QByteArray::number(entry.sequence) + '\n';
    return body + "Check=" + QByteArray::number(JournalChecksum(body), 16) + '\n';
}

QByteArray JournalFileText(const QByteArray& text, qsizetype slotBytes)
{
    QByteArray file = text;
    file.append(std::max<qsizetype>(0, 2 * slotBytes - text.size()), '\n');
    return file;
}

namespace {

std::optional<JournalEntry> ParseSlot(QByteArrayView text)
{
    const qsizetype check = text.lastIndexOf("Check=");
    if (check < 0 || !text.startsWith(Header) || !text.endsWith('\n'))
        return std::nullopt;
    const QByteArrayView body = text.first(check);
    bool ok = false;
    const uint stored = text.sliced(check + 6).trimmed().toUInt(&ok, 16);
    if (!ok || stored != JournalChecksum(body))
        return std::nullopt;
    JournalEntry entry;
    // Each of the six figures once: a line twice is an edit, and must not stand in for a
    // figure that is missing.
    unsigned found = 0;
    bool repeated = false;
    const auto take = [&](unsigned bit, bool read) {
        repeated = repeated || (found & bit) != 0;
        if (read)
            found |= bit;
    };
    const QLocale c = QLocale::c();
    for (const QByteArray& line : body.toByteArray().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.first(equals);
        const QByteArray raw = line.sliced(equals + 1);
        const QString value = QString::fromUtf8(raw);
        auto number = [&](Fixed64& field, unsigned bit) {
            const std::optional<Fixed64> parsed = Fixed64::parse(value, c);
            if (parsed)
                field = *parsed;
            take(bit, parsed.has_value());
        };
        if (key == "Sent")
            number(entry.sent, 1);
        else if (key == "Rcvd")
            number(entry.rcvd, 2);
        else if (key == "Duration")
            number(entry.duration, 4);
        else if (key == "IPAddress") {
            entry.ipAddress = value;
            take(8, true);
        } else if (key == "Writer") {
            entry.writer = value.toLongLong(&ok);
            take(16, ok);
        } else if (key == "Moment") {
            entry.moment = QDateTime::fromString(value, Qt::ISODate);
            take(32, entry.moment.isValid());
        } else if (key == "File") {
            // Journals of earlier versions name no file; recovery keeps them aside.
            entry.file = QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
        } else if (key == "Period") {
            entry.period = QDateTime::fromString(value, Qt::ISODate);
        } else if (key == "Base") {
            entry.baseRecord = value.toInt();
        } else if (key == "BaseName") {
            entry.baseName = QString::fromLocal8Bit(QByteArray::fromPercentEncoding(raw));
        } else if (key == "Boot") {
            entry.writerBoot = raw;
        } else if (key == "Started") {
            entry.writerStart = value.toLongLong();
        } else if (key == "Reset") {
            // Journals of earlier versions have none: no reset is known.
            entry.resetSince = raw == "1";
        } else if (key == "Sequence") {
            entry.sequence = value.toULongLong();
        }
    }
    if (found != 63 || repeated)
        return std::nullopt;
    return entry;
}

} // namespace

std::optional<JournalEntry> ParseJournal(QByteArrayView text)
{
    // The file begins with a slot; each further one begins with the header at the start of a line.
    if (!text.startsWith(QByteArrayView(Header)))
        return std::nullopt;
    std::optional<JournalEntry> newest;
    for (qsizetype at = 0; at >= 0;) {
        const qsizetype next = text.indexOf(QByteArrayView("\n[Journal]\n"), at + 1);
        const qsizetype end = next < 0 ? text.size() : next + 1;
        if (const std::optional<JournalEntry> slot = ParseSlot(text.sliced(at, end - at)))
            if (!newest || slot->sequence > newest->sequence)
                newest = slot;
        at = next < 0 ? -1 : next + 1;
    }
    return newest;
}

JournalEntry WithThisWriter(JournalEntry entry)
{
    static const QByteArray boot = BootId();
    // Per process id: a child made by fork is a process of its own.
    static qint64 pid = 0;
    static qint64 start = 0;
    if (pid != ::getpid()) {
        pid = ::getpid();
        const std::optional<ProcStat> stat = ReadProcStat(pid);
        start = stat ? stat->start : 0;
    }
    entry.writer = pid;
    entry.writerBoot = boot;
    entry.writerStart = start;
    return entry;
}

bool WriterRuns(const JournalEntry& entry)
{
    // An id alone proves nothing: after a reboot, or long enough, another process has it.
    if (entry.writer <= 0 || entry.writer == ::getpid() || entry.writerBoot.isEmpty() || entry.writerStart <= 0)
        return false;
    static const QByteArray boot = BootId();
    if (entry.writerBoot != boot)
        return false;
    const std::optional<ProcStat> stat = ReadProcStat(entry.writer);
    return stat && stat->start == entry.writerStart && StillRuns(*stat);
}

QString JournalTotalsRefusal(const JournalEntry& entry, const RecordValues& newest, bool samePeriod)
{
    if (entry.sent < Fixed64() || entry.rcvd < Fixed64() || entry.duration < Fixed64())
        return StoreText::tr("its totals are negative");
    std::int64_t sum = 0;
    if (__builtin_add_overflow(entry.sent.raw(), entry.rcvd.raw(), &sum))
        return StoreText::tr("its totals are too large to hold");
    // Counting only adds within a period; a reset in memory leaves the period as it is.
    if (samePeriod && !entry.resetSince
        && (entry.sent < newest.sent || entry.rcvd < newest.rcvd || entry.duration < newest.duration))
        return StoreText::tr("its totals are lower than those of the settings file (sent %1, received %2, online %3)")
            .arg(Whole(newest.sent), Whole(newest.rcvd), HoursMinutesSeconds(newest.duration));
    return QString();
}

void UpdateCrashJournal()
{
    // On the monotonic clock: a wall clock set back must not stall the journal, and reading it
    // costs far less than the local time.
    UpdateCrashJournal(platform().clock->monotonicMs());
}

void UpdateCrashJournal(std::int64_t countedAtMs)
{
    Guarded("UpdateCrashJournal", [&] {
        Written& w = written();
        if (w.disabled || !Unwritten())
            return;
        const std::int64_t nowMs = platform().clock->monotonicMs();
        w.countedAtMs = countedAtMs;
        if (!w.atMs) {
            Write(Current(), countedAtMs);
            return;
        }
        const std::int64_t pollMs = WithinRange(SettingKey::RefreshInterval, store().Settings.RefreshInterval);
        // The next poll would come too late: write the figures of this one now.
        if (nowMs - *w.atMs + pollMs > JournalIntervalMs)
            Write(Current(), countedAtMs);
        else
            ArmTimer(*w.atMs + JournalIntervalMs);
    });
}

void CrashJournalTimerDue()
{
    Guarded("CrashJournalTimerDue", [&] {
        const Written& w = written();
        if (w.disabled || !Unwritten())
            return;
        // Called too early, it arms the timer again for the rest of the interval instead of
        // writing.
        if (w.atMs && platform().clock->monotonicMs() - *w.atMs < JournalIntervalMs) {
            ArmTimer(*w.atMs + JournalIntervalMs);
            return;
        }
        Write(Current(), w.countedAtMs);
    });
}

// Monotonic time at which the next write is due, or nothing when no figures wait. Before the first
// write of the run it is the present moment.
std::optional<std::int64_t> CrashJournalDueAtMs()
{
    const Written& w = written();
    if (w.disabled || !Unwritten())
        return std::nullopt;
    return w.atMs ? *w.atMs + JournalIntervalMs : platform().clock->monotonicMs();
}

// Writes whether or not the figures changed or the interval is over. The result stays false when
// this run's journal is disabled.
bool WriteCrashJournal()
{
    bool done = false;
    Guarded("WriteCrashJournal", [&] { done = Write(Current(), platform().clock->monotonicMs()); });
    return done;
}

void StartCrashJournal()
{
    Guarded("StartCrashJournal", [&] {
        Written& w = written();
        const QString own = OwnIniFilePath();
        // The base has to be set before Current copies it into the entry.
        w.baseRecord = GetNumRecords(own);
        w.baseName = w.baseRecord > 0 ? GetDate(own, w.baseRecord) : QString();
        Write(Current(), platform().clock->monotonicMs());
    });
}

CrashJournalState CurrentCrashJournalState()
{
    const Written& w = written();
    CrashJournalState state;
    if (w.atMs)
        state.momentWritten = w.momentWritten;
    state.writeError = w.writeError;
    return state;
}

// For a settings file that was replaced by one without records. If the base stayed at 12, say,
// recovery would find 12 > 0 records and keep a good journal aside. The next write carries the new
// base.
void CrashJournalFileRestarted()
{
    Written& w = written();
    w.baseRecord = 0;
    w.baseName.clear();
}

void ResetCrashJournal()
{
    const MonitorStateRecord& m = store().MonitorState;
    Written& w = written();
    w = Written{};
    w.sent = m.RecordedSent();
    w.rcvd = m.RecordedRcvd();
    w.duration = m.RecordedDuration();
    if (QTimer* timer = JournalTimer())
        timer->stop();
}

void RemoveCrashJournal()
{
    FileSystem& fs = *platform().fileSystem;
    const QString path = JournalPath();
    if (!written().disabled && fs.exists(path))
        fs.remove(path);
    // A journal written after this one begins a file anew.
    written().file.clear();
}

bool CrashJournalWriterRuns()
{
    bool runs = false;
    Guarded("CrashJournalWriterRuns", [&] {
        // Another user's journal naming a live process must not make this run give way to it.
        const OwnFile text = platform().fileSystem->readOwn(JournalPath());
        const std::optional<JournalEntry> entry = text.data ? ParseJournal(*text.data) : std::nullopt;
        runs = entry && WriterRuns(*entry);
    });
    return runs;
}

JournalRecovery RecoverCrashJournal()
{
    JournalRecovery result;
    Guarded("RecoverCrashJournal", [&] {
        FileSystem& fs = *platform().fileSystem;
        const QString path = JournalPath();
        if (!fs.exists(path))
            return;
        const OwnFile text = fs.readOwn(path);
        const std::optional<JournalEntry> entry = text.data ? ParseJournal(*text.data) : std::nullopt;
        auto keepAside = [&](const QString& reason) {
            result.outcome = JournalRecovery::Outcome::KeptAside;
            result.reason = reason;
            result.keptAs = KeepJournalAside(path);
            Complain(QStringLiteral("kept the crash journal %1 aside as %2: %3.").arg(path, result.keptAs, reason));
        };
        if (text.foreign) {
            // Anyone may have written it: its totals are not the user's, and the file is not
            // ours to move.
            result.outcome = JournalRecovery::Outcome::Refused;
            result.reason = text.reason;
            Complain(QStringLiteral("did not apply the crash journal %1: %2.").arg(path, text.reason));
            return;
        }
        if (!text.data) {
            keepAside(StoreText::tr("it cannot be read: %1").arg(text.reason));
            return;
        }
        if (!entry) {
            keepAside(StoreText::tr("it is damaged or incomplete"));
            return;
        }
        result.entry = *entry;
        if (WriterRuns(*entry)) {
            // Another Nettal on this file writes it: its totals are its own, and this run
            // must not write over them.
            result.outcome = JournalRecovery::Outcome::LeftAlone;
            written().disabled = true;
            Complain(QStringLiteral("left the crash journal %1 alone: the Nettal that writes it (process %2) runs.")
                         .arg(path)
                         .arg(entry->writer));
            return;
        }
        const QString own = OwnIniFilePath();
        if (entry->file.isEmpty() || !entry->period.isValid()) {
            keepAside(StoreText::tr("it does not name the settings file and period it was written for"));
            return;
        }
        if (entry->file != own) {
            keepAside(StoreText::tr("it was written for another settings file, %1").arg(entry->file));
            return;
        }
        if (const QString refusal = JournalTotalsRefusal(*entry, RecordValues{}, false); !refusal.isEmpty()) {
            keepAside(refusal);
            return;
        }
        // The program's own file, as a save would write it.
        SetIniFileName(true);
        if (store().IniFileName.isEmpty() || store().IniFileName != own)
            return;
        const QDateTime filePeriod = WholeSeconds(store().Settings.TransferResetLast);
        const QDateTime period = WholeSeconds(entry->period);
        if (period < filePeriod) {
            keepAside(StoreText::tr("its totals count from the reset of %1, but the totals were reset on %2")
                          .arg(MomentText(period), MomentText(filePeriod)));
            return;
        }
        const std::int32_t n = GetNumRecords();
        if (entry->baseRecord > n || (entry->baseRecord > 0 && GetDate(own, entry->baseRecord) != entry->baseName)) {
            keepAside(StoreText::tr("the settings file does not hold the record it continues (record %1, %2)")
                          .arg(entry->baseRecord)
                          .arg(entry->baseName));
            return;
        }
        const RecordValues newest = ReadRecord(store().IniFileName, n);
        if (n > entry->baseRecord) {
            // Saved after it was written (a kill after the shutdown's save): nothing to add.
            if (AtLeast(newest, *entry)) {
                result.outcome = JournalRecovery::Outcome::AlreadySaved;
                fs.remove(path);
            } else {
                keepAside(StoreText::tr("the settings file holds records written after it"));
            }
            return;
        }
        const bool newPeriod = period > filePeriod;
        const bool empty = entry->sent + entry->rcvd <= Fixed64() && entry->duration <= Fixed64();
        const bool known =
            n > 0 && newest.sent == entry->sent && newest.rcvd == entry->rcvd && newest.duration == entry->duration;
        // Totals of 0 after others are a reset that must be kept; at the start of a file they
        // are nothing.
        if (!newPeriod && (known || (empty && n == 0))) {
            result.outcome = JournalRecovery::Outcome::AlreadySaved;
            fs.remove(path);
            return;
        }
        if (const QString refusal = JournalTotalsRefusal(*entry, newest, !newPeriod); !refusal.isEmpty()) {
            keepAside(refusal);
            return;
        }
        // The journal continues the newest record whatever the clock says: a clock set back
        // or forward changes the names, not what was counted.
        const QDateTime now = WholeSeconds(platform().clock->now());
        QDateTime moment = WholeSeconds(entry->moment);
        const std::optional<QDateTime> newestMoment =
            n > 0 ? RecordSectionMoment(newest.name, platform().locale) : std::nullopt;
        if (newestMoment && moment <= *newestMoment)
            result.notes << StoreText::tr("The clock was set back: the journal is dated %1, the newest record %2.")
                                .arg(MomentText(moment), newest.name);
        if (moment > now) {
            result.notes << StoreText::tr("The journal is dated %1, later than now: the clock was set back since;")
                                .arg(MomentText(moment))
                         << StoreText::tr("its record is dated now.");
            moment = now;
        }
        if (newPeriod) {
            result.notes << StoreText::tr("The totals were reset on %1; the settings file knows it now.")
                                .arg(MomentText(period));
            store().Settings.TransferResetLast = period;
        }
        result.outcome = JournalRecovery::Outcome::Applied;
        {
            ProfileWriteBatch batch;
            bool appended = AppendTransferRecord(moment, entry->sent, entry->rcvd, entry->duration, entry->ipAddress);
            if (appended && newPeriod)
                appended = WritePrivateProfileStringA(SettingsSection, "TransferResetLast",
                                                      DateTimeToText(period, platform().locale).toLocal8Bit(),
                                                      store().IniFileName)
                    != 0;
            result.recorded = batch.commit() && appended;
        }
        // The recovered totals are those of the newest record now, as LoadState would take them.
        ResetTransfers(false);
        MonitorStateRecord& m = store().MonitorState;
        m.BytesSentTotal = entry->sent;
        m.BytesRcvdTotal = entry->rcvd;
        m.DurationTotal = entry->duration;
        m.ResetNotRecorded = false;
        // Only once it is in the settings file; until then the journal keeps it.
        if (result.recorded)
            fs.remove(path);
    });
    return result;
}

QStringList RecoveryMessage(bool lastRunEndedBadly, const JournalRecovery& recovery)
{
    using Outcome = JournalRecovery::Outcome;
    QStringList lines;
    if (lastRunEndedBadly)
        lines << StoreText::tr("The last run of Nettal did not end properly.");
    const JournalEntry& e = recovery.entry;
    switch (recovery.outcome) {
    case Outcome::Applied:
        lines << StoreText::tr("The last run of Nettal ended without saving its state.")
              << StoreText::tr("The totals counted up to %1 have been recovered:").arg(MomentText(e.moment))
              << StoreText::tr("sent %1 bytes, received %2 bytes, online %3.")
                     .arg(Whole(e.sent), Whole(e.rcvd), HoursMinutesSeconds(e.duration));
        lines << recovery.notes;
        if (!recovery.recorded)
            lines << QString() << StoreText::tr("They could not be written to the settings file yet;")
                  << StoreText::tr("the crash journal keeps them until they can.");
        break;
    case Outcome::KeptAside:
        if (!lines.isEmpty())
            lines << QString();
        lines << StoreText::tr("A crash journal was found but not applied:") << recovery.reason + QLatin1Char('.');
        if (e.moment.isValid())
            lines << StoreText::tr("It holds the totals counted up to %1: sent %2 bytes, received %3 bytes, online %4.")
                         .arg(MomentText(e.moment), Whole(e.sent), Whole(e.rcvd), HoursMinutesSeconds(e.duration));
        if (!recovery.keptAs.isEmpty())
            lines << StoreText::tr("It has been kept as %1.").arg(recovery.keptAs);
        lines << StoreText::tr("The totals are those of the newest record of the settings file.");
        break;
    case Outcome::Refused:
        if (!lines.isEmpty())
            lines << QString();
        lines << StoreText::tr("A crash journal was found but not applied:") << recovery.reason + QLatin1Char('.')
              << StoreText::tr("It was not read and has been left as it is.")
              << StoreText::tr("The totals are those of the newest record of the settings file.");
        break;
    case Outcome::LeftAlone:
        lines << StoreText::tr("The crash journal %1 is written by another Nettal that runs (process %2);")
                     .arg(JournalPath())
                     .arg(e.writer)
              << StoreText::tr("it was left alone, and this run keeps no crash journal.");
        break;
    case Outcome::AlreadySaved:
    case Outcome::None:
        if (lastRunEndedBadly)
            lines << StoreText::tr("Nothing had to be recovered: the settings file holds the totals it counted.");
        break;
    }
    return lines;
}

} // namespace nettal
