#include "store/transfer_records.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/profile_cache.h"
#include "store/profile_file.h"
#include "store/profile_value.h"
#include "store/record_reader.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_accounting.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace nettal {

namespace {

// A value as the bytes the file holds (at most 127 of them), for names that are looked up
// again: a text conversion would not give back bytes of another code page.
QByteArray RawValue(const QString& file, const QByteArray& section, const QByteArray& key)
{
    char buffer[ProfileValueBufferSize];
    const DWORD n = GetPrivateProfileStringA(section, key, QByteArray(), buffer, ProfileValueBufferSize, file);
    return QByteArray(buffer, static_cast<qsizetype>(n));
}

QByteArray DateStampName(const QString& file, std::int32_t k)
{
    return RawValue(file, SettingsSection, DateStampKey(k));
}

// The number of records in the chain. LastDateStamp is taken when it is a plain number that
// names the last DateStamp key present; a missing, damaged or too large one (which would make
// every later save fail) gives the count of DateStamp keys present from 1 up.
std::int32_t RecordCount(const QString& file)
{
    ProfileDigest* doc = ProfileForReading(file);
    if (!doc)
        return 0;
    const QByteArray stored = RawValue(file, SettingsSection, "LastDateStamp").trimmed();
    bool plain = !stored.isEmpty() && stored.size() <= 10;
    for (const char c : stored)
        plain = plain && c >= '0' && c <= '9';
    const qint64 n = plain ? stored.toLongLong() : -1;
    // A DateStamp key names a record when its value is not empty as the readers read it.
    if (n >= 0 && n < std::numeric_limits<std::int32_t>::max()) {
        const auto count = static_cast<std::int32_t>(n);
        if (!doc->hasRecordName(count + 1) && (count == 0 || doc->hasRecordName(count)))
            return count;
    }
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(doc->namedRunEnd(1), std::numeric_limits<std::int32_t>::max() - 1));
}

// The section LoadState takes the totals from: the one LastState names, or, when that names
// no section, the newest record of the chain whose section is there.
QByteArray NewestRecordSection()
{
    const QByteArray last = RawValue(store().IniFileName, SettingsSection, "LastState");
    if (!last.isEmpty() && ProfileSectionExists(last, store().IniFileName))
        return last;
    for (std::int32_t k = RecordCount(store().IniFileName); k > 0; --k) {
        const QByteArray name = DateStampName(store().IniFileName, k);
        if (!name.isEmpty() && ProfileSectionExists(name, store().IniFileName))
            return name;
    }
    return last;
}

QByteArray Entry(const char* key, const QString& value)
{
    QByteArray entry(key);
    entry.append('=').append(value.toLocal8Bit()).append('\0');
    return entry;
}

// The record section and its bookkeeping; false at the first write that fails.
bool WriteRecord(std::int32_t n, const QDateTime& moment, Fixed64 sent, Fixed64 rcvd, Fixed64 duration,
                 const QString& ipAddress)
{
    const QLocale& locale = platform().locale;
    const QByteArray name = RecordSectionName(moment, locale).toLocal8Bit();
    QByteArray data = Entry("Sent", sent.toText(locale)) + Entry("Rcvd", rcvd.toText(locale))
        + Entry("Duration", duration.toText(locale)) + Entry("IPAddress", ipAddress);
    data.append('\0');
    std::int32_t next = 0;
    if (__builtin_add_overflow(n, 1, &next))
        raiseOverflow();
    return WritePrivateProfileSectionA(name, data, store().IniFileName) != 0
        && WritePrivateProfileStringA(SettingsSection, "LastState", name, store().IniFileName) != 0
        && WritePrivateProfileStringA(SettingsSection, DateStampKey(next), name, store().IniFileName) != 0
        && WritePrivateProfileStringA(SettingsSection, "LastDateStamp", QByteArray::number(next), store().IniFileName)
        != 0;
}

// A value that is a number, only one beyond the range of the totals (about 922 TB).
bool TooLargeToHold(QByteArrayView value)
{
    if (value.isEmpty() || Fixed64::parse(ProfileValueText(value), platform().locale))
        return false;
    bool number = false;
    const double read = platform().locale.toDouble(ProfileValueText(value).trimmed(), &number);
    if (!number)
        QLocale::c().toDouble(ProfileValueText(value).trimmed(), &number);
    return number && std::abs(read) * Fixed64::Scale >= 9.2e18;
}

void ReportTotalsTooLarge(const QByteArray& section, const QByteArrayView (&raw)[3])
{
    MessageBoxes* boxes = platform().messageBoxes;
    if (!boxes)
        return;
    const MonitorStateRecord& m = store().MonitorState;
    const QLocale& locale = platform().locale;
    auto text = [](QByteArrayView value) { return value.isEmpty() ? QStringLiteral("0") : ProfileValueText(value); };
    boxes->show(
        {StoreText::tr("Warning: The totals of the newest record (%1) are too large to hold:")
             .arg(QString::fromLocal8Bit(section)),
         StoreText::tr("sent %1, received %2, online %3 ms.").arg(text(raw[0]), text(raw[1]), text(raw[2])),
         StoreText::tr("Counting goes on from sent %1, received %2, online %3 ms;")
             .arg(m.BytesSentTotal.toText(locale), m.BytesRcvdTotal.toText(locale), m.DurationTotal.toText(locale)),
         StoreText::tr("the record stays in the settings file as it is.")},
        MsgButtons::Ok, MsgIcon::Exclamation);
}

} // namespace

QByteArray DateStampKey(std::int32_t k)
{
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, k).ptr;
    QByteArray key = QByteArrayLiteral("DateStamp");
    key.append(digits, end - digits);
    return key;
}

std::int32_t HighestRecordKey(const QString& file)
{
    std::int32_t highest = 0;
    Guarded("HighestRecordKey", [&] {
        if (ProfileDigest* doc = ProfileForReading(file))
            highest = doc->highestRecordKey();
    });
    return highest;
}

bool AppendTransferRecord(const QDateTime& moment, Fixed64 sent, Fixed64 rcvd, Fixed64 duration,
                          const QString& ipAddress)
{
    return WriteRecord(RecordCount(store().IniFileName), moment, sent, rcvd, duration, ipAddress);
}

bool LoadState()
{
    bool loaded = false;
    Guarded("LoadState", [&] {
        SetIniFileName(false);
        if (store().IniFileName.isEmpty())
            return;
        // A file that is there but cannot be read loads nothing: its empty reads are no settings.
        if (!ProfileForReading(store().IniFileName))
            return;
        const QByteArray last = NewestRecordSection();
        if (last.isEmpty()) {
            ResetTransfers(true);
        } else {
            ResetTransfers(false);
            static constexpr QByteArrayView Keys[] = {"Sent", "Rcvd", "Duration"};
            QByteArrayView raw[3];
            GetPrivateProfileValues(last, Keys, raw, 3, ProfileValueBufferSize, store().IniFileName);
            MonitorStateRecord& m = store().MonitorState;
            m.BytesSentTotal = ProfileValueCurrency(raw[0]);
            m.BytesRcvdTotal = ProfileValueCurrency(raw[1]);
            m.DurationTotal = ProfileValueCurrency(raw[2]);
            // A number beyond what the totals hold reads as 0, and totals whose sum cannot be
            // formed would raise at every poll (they start from 0): either is told once here,
            // with what counting goes on from; the record itself stays in the file.
            bool tooLarge = TooLargeToHold(raw[0]) || TooLargeToHold(raw[1]) || TooLargeToHold(raw[2]);
            std::int64_t sum = 0;
            if (__builtin_add_overflow(m.BytesSentTotal.raw(), m.BytesRcvdTotal.raw(), &sum)) {
                ResetTransfers(true);
                tooLarge = true;
            }
            if (tooLarge)
                ReportTotalsTooLarge(last, raw);
        }
        store().MonitorState.ResetNotRecorded = false;
        LoadSettings();
        loaded = true;
    });
    return loaded;
}

bool SaveState()
{
    bool saved = false;
    Guarded("SaveState", [&] {
        SetIniFileName(true);
        if (store().IniFileName.isEmpty() || store().IniFileName != OwnIniFilePath())
            return;
        const Fixed64 rcvd = store().MonitorState.RecordedRcvd();
        const Fixed64 sent = store().MonitorState.RecordedSent();
        const Fixed64 duration = store().MonitorState.RecordedDuration();
        // One rewrite of the file for the record, its bookkeeping and the settings together.
        ProfileWriteBatch batch;
        // Totals of 0 are recorded after a reset, or the next start would load the totals of
        // before it.
        if (sent + rcvd > Fixed64() || duration > Fixed64() || store().MonitorState.ResetNotRecorded) {
            const std::int32_t n = RecordCount(store().IniFileName);
            const bool unchanged = GetBytesRcvd(n) == rcvd && GetBytesSent(n) == sent && GetDuration(n) == duration;
            if (!unchanged
                && !WriteRecord(n, platform().clock->now(), sent, rcvd, duration, store().MonitorState.IPAddress))
                return;
        }
        const bool settingsSaved = SaveSettings();
        const bool written = batch.commit();
        if (written)
            store().MonitorState.ResetNotRecorded = false;
        saved = written && settingsSaved;
    });
    return saved;
}

std::int32_t GetNumRecords() { return GetNumRecords(store().IniFileName); }
Fixed64 GetBytes(const QString& key, std::int32_t k) { return GetBytes(store().IniFileName, key, k); }
Fixed64 GetBytesSent(std::int32_t k) { return GetBytes(store().IniFileName, QStringLiteral("Sent"), k); }
Fixed64 GetBytesRcvd(std::int32_t k) { return GetBytes(store().IniFileName, QStringLiteral("Rcvd"), k); }
Fixed64 GetDuration(std::int32_t k) { return GetDuration(store().IniFileName, k); }
QString GetIPAddress(std::int32_t k) { return GetIPAddress(store().IniFileName, k); }
QString GetDate(std::int32_t k) { return GetDate(store().IniFileName, k); }

std::int32_t GetNumRecords(const QString& file)
{
    std::int32_t count = 0;
    Guarded("GetNumRecords", [&] {
        if (!file.isEmpty())
            count = RecordCount(file);
    });
    return count;
}

Fixed64 GetBytes(const QString& file, const QString& key, std::int32_t k)
{
    Fixed64 value;
    Guarded("GetBytes", [&] {
        if (file.isEmpty())
            return;
        const RecordValues& record = ReadRecord(file, k);
        if (record.name.isEmpty())
            return;
        if (key == QLatin1String("Sent"))
            value = record.sent;
        else if (key == QLatin1String("Rcvd"))
            value = record.rcvd;
        else
            value = GetCurrencyFromINI(file, record.name, key);
    });
    return value;
}

Fixed64 GetBytesSent(const QString& file, std::int32_t k) { return GetBytes(file, QStringLiteral("Sent"), k); }

Fixed64 GetBytesRcvd(const QString& file, std::int32_t k) { return GetBytes(file, QStringLiteral("Rcvd"), k); }

Fixed64 GetDuration(const QString& file, std::int32_t k)
{
    Fixed64 value;
    Guarded("GetDuration", [&] {
        if (!file.isEmpty())
            value = ReadRecord(file, k).duration;
    });
    return value;
}

QString GetIPAddress(const QString& file, std::int32_t k)
{
    QString address;
    Guarded("GetIPAddress", [&] {
        if (!file.isEmpty())
            address = ReadRecord(file, k).ipAddress;
    });
    return address;
}

QString GetDate(const QString& file, std::int32_t k)
{
    QString name;
    Guarded("GetDate", [&] {
        if (!file.isEmpty())
            name = ReadRecord(file, k).name;
    });
    return name;
}

} // namespace nettal
