#include "store/crash_journal.h"

#include "app/core/error_report.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/record_reader.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/transfer_accounting.h"
#include "store/transfer_records.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace nettal {

namespace {

constexpr char Header[] = "[Journal]\n";

struct Written {
    Fixed64 sent;
    Fixed64 rcvd;
    Fixed64 duration;
    std::optional<std::int64_t> atMs; // monotonic; none: nothing written in this run
    bool failureReported = false;
};

Written& written()
{
    static Written instance;
    return instance;
}

std::uint32_t Checksum(QByteArrayView text)
{
    std::uint32_t h = 2166136261u;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

void Complain(const QString& text)
{
    std::fprintf(stderr, "Nettal: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

JournalEntry Current()
{
    const MonitorStateRecord& m = MonitorState;
    JournalEntry entry;
    entry.sent = m.RecordedSent();
    entry.rcvd = m.RecordedRcvd();
    entry.duration = m.RecordedDuration();
    entry.ipAddress = m.IPAddress;
    const QDateTime now = platform().clock->now();
    entry.moment = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    entry.writer = ::getpid();
    return entry;
}

bool Write(const JournalEntry& entry)
{
    QString reason;
    if (!platform().fileSystem->writeAtomic(JournalPath(), JournalText(entry), &reason)) {
        // Said once a run: the poll tries again at every pass.
        if (!written().failureReported)
            Complain(QStringLiteral("the crash journal %1 cannot be written (%2).").arg(JournalPath(), reason));
        written().failureReported = true;
        return false;
    }
    Written& w = written();
    w.sent = entry.sent;
    w.rcvd = entry.rcvd;
    w.duration = entry.duration;
    w.atMs = platform().clock->monotonicMs();
    return true;
}

} // namespace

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
    return body + "Check=" + QByteArray::number(Checksum(body), 16) + '\n';
}

std::optional<JournalEntry> ParseJournal(QByteArrayView text)
{
    const qsizetype check = text.lastIndexOf("Check=");
    if (check < 0 || !text.startsWith(Header) || !text.endsWith('\n'))
        return std::nullopt;
    const QByteArrayView body = text.first(check);
    bool ok = false;
    const uint stored = text.sliced(check + 6).trimmed().toUInt(&ok, 16);
    if (!ok || stored != Checksum(body))
        return std::nullopt;
    JournalEntry entry;
    int found = 0;
    const QLocale c = QLocale::c();
    for (const QByteArray& line : body.toByteArray().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.first(equals);
        const QString value = QString::fromUtf8(line.sliced(equals + 1));
        auto number = [&](Fixed64& field) {
            const std::optional<Fixed64> parsed = Fixed64::parse(value, c);
            if (parsed) {
                field = *parsed;
                ++found;
            }
        };
        if (key == "Sent")
            number(entry.sent);
        else if (key == "Rcvd")
            number(entry.rcvd);
        else if (key == "Duration")
            number(entry.duration);
        else if (key == "IPAddress") {
            entry.ipAddress = value;
            ++found;
        } else if (key == "Writer") {
            entry.writer = value.toLongLong(&ok);
            found += ok ? 1 : 0;
        } else if (key == "Moment") {
            entry.moment = QDateTime::fromString(value, Qt::ISODate);
            found += entry.moment.isValid() ? 1 : 0;
        }
    }
    if (found != 6)
        return std::nullopt;
    return entry;
}

void UpdateCrashJournal()
{
    Guarded("UpdateCrashJournal", [&] {
        const MonitorStateRecord& m = MonitorState;
        Written& w = written();
        const Fixed64 sent = m.RecordedSent();
        const Fixed64 rcvd = m.RecordedRcvd();
        const Fixed64 duration = m.RecordedDuration();
        if (w.sent == sent && w.rcvd == rcvd && w.duration == duration)
            return;
        // On the monotonic clock: a wall clock set back must not stall the journal, and
        // reading it costs far less than the local time.
        if (w.atMs && platform().clock->monotonicMs() - *w.atMs < JournalIntervalMs)
            return;
        Write(Current());
    });
}

bool WriteCrashJournal()
{
    bool done = false;
    Guarded("WriteCrashJournal", [&] { done = Write(Current()); });
    return done;
}

void ResetCrashJournal()
{
    const MonitorStateRecord& m = MonitorState;
    Written& w = written();
    w = Written{};
    w.sent = m.RecordedSent();
    w.rcvd = m.RecordedRcvd();
    w.duration = m.RecordedDuration();
}

void RemoveCrashJournal()
{
    FileSystem& fs = *platform().fileSystem;
    const QString path = JournalPath();
    if (fs.exists(path))
        fs.remove(path);
}

std::optional<JournalRecovery> RecoverCrashJournal()
{
    std::optional<JournalRecovery> result;
    Guarded("RecoverCrashJournal", [&] {
        FileSystem& fs = *platform().fileSystem;
        const QString path = JournalPath();
        if (!fs.exists(path))
            return;
        const std::optional<QByteArray> text = fs.readAll(path);
        const std::optional<JournalEntry> entry = text ? ParseJournal(*text) : std::nullopt;
        if (!entry) {
            Complain(QStringLiteral("ignored the damaged crash journal %1.").arg(path));
            fs.remove(path);
            return;
        }
        // Another instance on the same file that still runs owns it.
        const auto writer = static_cast<pid_t>(entry->writer);
        if (writer > 0 && writer != ::getpid() && (::kill(writer, 0) == 0 || errno == EPERM)) {
            Complain(
                QStringLiteral("left the crash journal %1 alone: the run that writes it (process %2) is still there.")
                    .arg(path)
                    .arg(entry->writer));
            return;
        }
        // The program's own file, as a save would write it.
        SetIniFileName(true, false);
        if (IniFileName.isEmpty() || IniFileName != OwnIniFilePath())
            return;
        const QLocale& locale = platform().locale;
        const std::int32_t n = GetNumRecords();
        const RecordValues& newest = ReadRecord(IniFileName, n);
        if (n > 0) {
            const std::optional<QDateTime> newestMoment = RecordSectionMoment(newest.name, locale);
            if (newestMoment && entry->moment <= *newestMoment) {
                Complain(QStringLiteral("ignored the crash journal of %1: the newest record %2 is not older.")
                             .arg(entry->moment.toString(Qt::ISODate), newest.name));
                fs.remove(path);
                return;
            }
        }
        const bool empty = entry->sent + entry->rcvd <= Fixed64() && entry->duration <= Fixed64();
        const bool known =
            n > 0 && newest.sent == entry->sent && newest.rcvd == entry->rcvd && newest.duration == entry->duration;
        // Totals of 0 after others are a reset that must be kept; at the start of a file they
        // are nothing.
        if (known || (empty && n == 0)) {
            fs.remove(path);
            return;
        }
        JournalRecovery recovery{*entry, false};
        {
            ProfileWriteBatch batch;
            const bool appended =
                AppendTransferRecord(entry->moment, entry->sent, entry->rcvd, entry->duration, entry->ipAddress);
            recovery.recorded = batch.commit() && appended;
        }
        // The recovered totals are those of the newest record now, as LoadState would take them.
        ResetTransfers(false);
        MonitorStateRecord& m = MonitorState;
        m.BytesSentTotal = entry->sent;
        m.BytesRcvdTotal = entry->rcvd;
        m.DurationTotal = entry->duration;
        // Only once it is in the settings file; until then the journal keeps it.
        if (recovery.recorded)
            fs.remove(path);
        result = recovery;
    });
    return result;
}

} // namespace nettal
