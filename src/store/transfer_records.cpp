#include "store/transfer_records.h"

#include "app/core/error_report.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/record_reader.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/transfer_accounting.h"

namespace nettal {

namespace {

QString Section() { return QLatin1String(SettingsSection); }

QString DateStampKey(std::int32_t k) { return QStringLiteral("DateStamp") + QString::number(k); }

QByteArray Entry(const char* key, const QString& value)
{
    QByteArray entry(key);
    entry.append('=').append(value.toLocal8Bit()).append('\0');
    return entry;
}

// The record section and its bookkeeping; false at the first write that fails.
bool WriteRecord(std::int32_t n, Fixed64 sent, Fixed64 rcvd, Fixed64 duration)
{
    const QLocale& locale = platform().locale;
    const QByteArray name = RecordSectionName(platform().clock->now(), locale).toLocal8Bit();
    QByteArray data = Entry("Sent", sent.toText(locale)) + Entry("Rcvd", rcvd.toText(locale))
        + Entry("Duration", duration.toText(locale)) + Entry("IPAddress", MonitorState.IPAddress);
    data.append('\0');
    std::int32_t next = 0;
    if (__builtin_add_overflow(n, 1, &next))
        raiseOverflow();
    return WritePrivateProfileSectionA(name, data, IniFileName) != 0
        && WritePrivateProfileStringA(SettingsSection, "LastState", name, IniFileName) != 0
        && WritePrivateProfileStringA(SettingsSection, DateStampKey(next).toLatin1(), name, IniFileName) != 0
        && WritePrivateProfileStringA(SettingsSection, "LastDateStamp", QByteArray::number(next), IniFileName) != 0;
}

} // namespace

bool LoadState()
{
    bool loaded = false;
    Guarded("LoadState", [&] {
        SetIniFileName(false, false);
        if (IniFileName.isEmpty())
            return;
        const QString last = GetStringFromINI(Section(), QStringLiteral("LastState"));
        if (last.isEmpty()) {
            ResetTransfers(true);
        } else {
            ResetTransfers(false);
            MonitorState.BytesSentTotal = GetCurrencyFromINI(last, QStringLiteral("Sent"));
            MonitorState.BytesRcvdTotal = GetCurrencyFromINI(last, QStringLiteral("Rcvd"));
            MonitorState.DurationTotal = GetCurrencyFromINI(last, QStringLiteral("Duration"));
        }
        MonitorState.ResetNotRecorded = false;
        LoadSettings();
        loaded = true;
    });
    return loaded;
}

bool SaveState()
{
    bool saved = false;
    Guarded("SaveState", [&] {
        SetIniFileName(true, false);
        if (IniFileName.isEmpty() || IniFileName != OwnIniFilePath())
            return;
        const Fixed64 rcvd = MonitorState.RecordedRcvd();
        const Fixed64 sent = MonitorState.RecordedSent();
        const Fixed64 duration = MonitorState.RecordedDuration();
        // One rewrite of the file for the record, its bookkeeping and the settings together.
        ProfileWriteBatch batch;
        // Totals of 0 are recorded after a reset, or the next start would load the totals of
        // before it.
        if (sent + rcvd > Fixed64() || duration > Fixed64() || MonitorState.ResetNotRecorded) {
            const auto n = static_cast<std::int32_t>(GetLongFromINI(Section(), QStringLiteral("LastDateStamp")).truncated());
            const bool unchanged = GetBytesRcvd(n) == rcvd && GetBytesSent(n) == sent && GetDuration(n) == duration;
            if (!unchanged && !WriteRecord(n, sent, rcvd, duration))
                return;
        }
        const bool settingsSaved = SaveSettings();
        const bool written = batch.commit();
        if (written)
            MonitorState.ResetNotRecorded = false;
        saved = written && settingsSaved;
    });
    return saved;
}

std::int32_t GetNumRecords() { return GetNumRecords(IniFileName); }
Fixed64 GetBytes(const QString& key, std::int32_t k) { return GetBytes(IniFileName, key, k); }
Fixed64 GetBytesSent(std::int32_t k) { return GetBytes(IniFileName, QStringLiteral("Sent"), k); }
Fixed64 GetBytesRcvd(std::int32_t k) { return GetBytes(IniFileName, QStringLiteral("Rcvd"), k); }
Fixed64 GetDuration(std::int32_t k) { return GetDuration(IniFileName, k); }
QString GetIPAddress(std::int32_t k) { return GetIPAddress(IniFileName, k); }
QString GetDate(std::int32_t k) { return GetDate(IniFileName, k); }

std::int32_t GetNumRecords(const QString& file)
{
    std::int32_t count = 0;
    Guarded("GetNumRecords", [&] {
        if (!file.isEmpty())
            count = static_cast<std::int32_t>(GetLongFromINI(file, Section(), QStringLiteral("LastDateStamp")).truncated());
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
