#include "usage/usage_file.h"

#include "core/texts.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/profile_file.h"
#include "store/profile_text.h"
#include "store/record_reader.h"
#include "store/record_scan.h"
#include "store/regional_format.h"
#include "store/settings_store.h"
#include "store/transfer_records.h"
#include "usage/record_date_reader.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace nettal {

namespace {

constexpr qsizetype BinaryProbeBytes = 64 * 1024;

// The number is checked as 64 bits before it is narrowed; a plain cast would turn 4294967297 into
// 1. INT32_MIN stands in for whatever does not fit, and WithinRange decides what the key makes of
// it.
std::int32_t WholeSetting(const QString& file, SettingKey key, const char* name)
{
    const Fixed64 value = GetLongFromINI(file, QLatin1String(SettingsSection), QLatin1String(name));
    const std::int64_t whole = value.truncated();
    if (whole < INT32_MIN || whole > INT32_MAX)
        return WithinRange(key, INT32_MIN);
    return WithinRange(key, static_cast<std::int32_t>(whole));
}

// Why the file is no settings file to report on; empty when it may be one. Reads only its start
// unless it is UTF-16, whose text must be decoded whole to be judged.
QString NotASettingsFile(const QString& path)
{
    if (QFileInfo(path).isDir())
        return UsageText::tr("cannot read %1: %2").arg(path, UsageText::tr("it is a folder"));
    // Through the file system, which neither waits on a FIFO nor reads a device.
    QByteArray start;
    bool utf16 = false;
    bool enough = false;
    QString why;
    const auto taken = [&](QByteArrayView piece) {
        if (start.isEmpty())
            utf16 = DecodeUtf16Profile(piece.first(std::min<qsizetype>(piece.size(), 2))).kind
                != DecodedProfile::Kind::NotUtf16;
        start += piece;
        enough = !utf16 && start.size() >= BinaryProbeBytes;
        return !enough;
    };
    if (!platform().fileSystem->readPieces(path, taken, &why) && !enough)
        return UsageText::tr("cannot read %1: %2").arg(path, why);
    // A settings file is text: a NUL byte near its start means some other file. UTF-16
    // behind a byte-order mark is text too, read as the profile functions read it.
    const DecodedProfile decoded = utf16 ? DecodeUtf16Profile(start) : DecodedProfile{};
    const QByteArrayView asRead =
        decoded.kind == DecodedProfile::Kind::Decoded ? QByteArrayView(decoded.text) : QByteArrayView(start);
    if (decoded.kind == DecodedProfile::Kind::Damaged
        || asRead.first(std::min(asRead.size(), BinaryProbeBytes)).contains('\0'))
        return UsageText::tr("%1 is not a Nettal settings file (it holds binary data)").arg(path);
    return QString();
}

} // namespace

void ReadUsageSettings(const QString& file, UsageFile& usage)
{
    usage.resetEnabled = WholeSetting(file, SettingKey::TransferResetEnable, "TransferResetEnable") != 0;
    usage.resetCode = static_cast<std::uint8_t>(WholeSetting(file, SettingKey::TransferReset, "TransferReset"));
    if (WholeSetting(file, SettingKey::TransferLimit, "TransferLimit") != 0)
        usage.transferLimit =
            GetCurrencyFromINI(file, QLatin1String(SettingsSection), QStringLiteral("TransferLimitValue"));
    if (WholeSetting(file, SettingKey::DurationLimit, "DurationLimit") != 0)
        usage.durationLimitMs = Fixed64::fromInt(
            std::int64_t{WholeSetting(file, SettingKey::DurationLimitHr, "DurationLimitHr")} * 3600000
            + std::int64_t{WholeSetting(file, SettingKey::DurationLimitMin, "DurationLimitMin")} * 60000);
}

namespace {

// The last reset as the file names it: written, like the records' names, in the regional
// format of its moment, so read with the formats its records are read with.
RecordDateReader::Names NamesOf(const SampleFeed& samples)
{
    RecordDateReader::Names names;
    samples([&](const UsageSample& sample) {
        names.add(sample.name);
        return true;
    });
    return names;
}

std::optional<QDateTime> ResetMoment(const QString& text, const RecordDateReader::Names& names, const QLocale& locale)
{
    QString rest;
    const std::optional<QDate> date = RecordDateReader::forGathered(names, locale).leadingDate(text, &rest);
    if (!date)
        return std::nullopt;
    if (rest.isEmpty())
        return QDateTime(*date, QTime(0, 0)); // midnight is written without a time
    QTime time = locale.toTime(rest, RegionalLongTimeFormat(locale));
    for (const char* format : {"h:mm:ss AP", "H:mm:ss", "h:mm AP", "H:mm"})
        if (!time.isValid())
            time = QLocale::c().toTime(rest, QLatin1String(format));
    // A time that reads in no format: the end of the day, so that a journal of that day
    // counts as the same period rather than a later one.
    return QDateTime(*date, time.isValid() ? time : QTime(23, 59, 59));
}

std::optional<QDateTime> FileResetMoment(const QString& file, const RecordDateReader::Names& names)
{
    return ResetMoment(GetStringFromINI(file, QLatin1String(SettingsSection), QStringLiteral("TransferResetLast")),
                       names, platform().locale);
}

void SetResetLast(const QString& path, UsageFile& usage, const RecordDateReader::Names& names)
{
    const std::optional<QDateTime> moment = FileResetMoment(path, names);
    usage.resetLast = moment ? std::optional<QDate>(moment->date()) : std::nullopt;
}

// `names`: those of the file's records.
void AddJournal(const QString& file, UsageFile& usage, QString& note, const RecordDateReader::Names& names)
{
    FileSystem& fs = *platform().fileSystem;
    const QString path = JournalPathOf(file);
    if (!fs.exists(path))
        return;
    // As the start reads it: only a journal no one else can have written.
    const OwnFile text = fs.readOwn(path);
    if (!text.data) {
        note = UsageText::tr("left out the crash journal %1: %2").arg(path, text.reason);
        return;
    }
    const std::optional<JournalEntry> entry = ParseJournal(*text.data);
    if (!entry) {
        note = UsageText::tr("left out the damaged crash journal %1").arg(path);
        return;
    }
    // Only a journal of this file, continuing its newest record, holds totals beyond it (as
    // the recovery at start-up judges it); one it does not continue was saved already or
    // belongs to another state of the file.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (entry->file.isEmpty() || QFileInfo(entry->file).canonicalFilePath() != canonical) {
        note = UsageText::tr("left out the crash journal %1: it was written for another settings file").arg(path);
        return;
    }
    const std::int32_t n = usage.records;
    if (entry->baseRecord != n || (n > 0 && usage.samples.last().name != entry->baseName))
        return;
    const QLocale& locale = platform().locale;
    // Totals that count from a later reset than the file knows start from nothing.
    const std::optional<QDateTime> fileReset = FileResetMoment(file, names);
    const QDateTime known = fileReset ? *fileReset : QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    const bool afterReset = entry->period.isValid() && entry->period > known.addSecs(1);
    RecordValues newest;
    if (n > 0) {
        newest.sent = usage.samples.last().sent;
        newest.rcvd = usage.samples.last().rcvd;
        newest.duration = usage.samples.last().duration;
    }
    if (const QString refusal = JournalTotalsRefusal(*entry, newest, !afterReset); !refusal.isEmpty()) {
        note = UsageText::tr("left out the crash journal %1: %2").arg(path, refusal);
        return;
    }
    std::optional<UsageSample> sample =
        RunningSample(usage.samples, entry->sent, entry->rcvd, entry->duration, entry->moment, locale);
    if (!sample)
        return;
    if (!SampleDamage(*sample).isEmpty()) {
        note = UsageText::tr("left out the damaged crash journal %1").arg(path);
        return;
    }
    sample->afterReset = afterReset;
    if (afterReset)
        usage.resetLast = entry->period.date();
    usage.samples.append(*sample);
    usage.fromJournal = true;
    usage.journalMoment = entry->moment;
}

} // namespace

void ReadUsageResetLast(const QString& path, UsageFile& usage)
{
    ReadUsageResetLast(path, usage, UsageFileFeed(usage));
}

void ReadUsageResetLast(const QString& path, UsageFile& usage, const SampleFeed& samples)
{
    SetResetLast(path, usage, NamesOf(samples));
}

SampleFeed UsageFileFeed(const UsageFile& usage)
{
    if (!usage.newestOnly)
        return FeedOf(usage.samples);
    return [&usage](const SampleVisitor& take) {
        // The records as the first reading found them sound; the journal's sample after them.
        bool going = true;
        UsageSample sample;
        ScanRecords(usage.path, usage.records, [&](const ScannedRecord& scanned) {
            sample.name = scanned.values.name;
            sample.sent = scanned.values.sent;
            sample.rcvd = scanned.values.rcvd;
            sample.duration = scanned.values.duration;
            going = take(sample);
            return going;
        });
        if (going && usage.fromJournal)
            take(usage.samples.last());
    };
}

// For a file other than OwnIniFilePath() the journal lies beside it: "/a/b.ini" has
// "/a/b.ini.journal".
QString JournalPathOf(const QString& settingsFile)
{
    return settingsFile == OwnIniFilePath() ? JournalPath() : settingsFile + QStringLiteral(".journal");
}

QString DamagedRecordText(const QString& file, qsizetype k, const QString& name, const QString& damage)
{
    return UsageText::tr("%1: record %2 (%3) is damaged (%4)").arg(file).arg(k).arg(name, damage);
}

bool ReadUsageFile(const QString& path, UsageFile& usage, QString& error, QString& note, UsageKeep keep)
{
    usage = UsageFile{};
    usage.path = path;
    usage.newestOnly = keep == UsageKeep::NewestRecord;
    if (const QString refusal = NotASettingsFile(path); !refusal.isEmpty()) {
        error = refusal;
        return false;
    }
    if (!ProfileSectionExists(QByteArray(SettingsSection), path)) {
        error = UsageText::tr("%1 is not a Nettal settings file (no [Settings] section)").arg(path);
        return false;
    }
    ReadUsageSettings(path, usage);
    const std::int32_t n = GetNumRecords(path);
    // Room for the journal's sample too: growing them by one would copy them all.
    usage.samples.reserve(n > 0 && !usage.newestOnly ? std::min(n, 1 << 20) + 1 : 2);
    const auto names = std::make_shared<SampleNames>();
    usage.names = names;
    RecordDateReader::Names& dates = usage.recordNames;
    QString damage;
    ScanRecords(path, n, [&](const ScannedRecord& scanned) {
        const RecordValues& record = scanned.values;
        const std::int32_t k = scanned.k;
        if (record.name.isEmpty() || !record.name.contains(QLatin1Char('|')))
            damage =
                UsageText::tr("%1: record %2 is damaged (no record name with \"|\" in DateStamp%2)").arg(path).arg(k);
        else if (!scanned.sectionFound)
            damage = UsageText::tr("%1: record %2 is damaged (no section [%3])").arg(path).arg(k).arg(record.name);
        else if (record.notANumber)
            damage =
                DamagedRecordText(path, k, record.name,
                                  UsageText::tr("%1 is not a number that fits").arg(QLatin1String(record.notANumber)));
        else if (const QString unusable = SampleDamage({record.name, record.sent, record.rcvd, record.duration});
                 !unusable.isEmpty())
            damage = DamagedRecordText(path, k, record.name, unusable);
        if (!damage.isEmpty())
            return false;
        dates.add(record.name);
        if (!usage.newestOnly)
            usage.samples.append({names->add(record.name), record.sent, record.rcvd, record.duration});
        else if (k == n)
            usage.samples.append({record.name, record.sent, record.rcvd, record.duration});
        return true;
    });
    if (!damage.isEmpty()) {
        error = damage;
        return false;
    }
    usage.records = n;
    SetResetLast(path, usage, dates);
    AddJournal(path, usage, note, dates);
    return true;
}

} // namespace nettal
