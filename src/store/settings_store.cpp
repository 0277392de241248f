/*
 * Finds the settings file and reads typed values from it. The readers without a file argument pass
 * on the store's IniFileName, so SetIniFileName has to run before they can reach the program's own
 * file. Each reader starts from a default, 0, an empty text or 1 January 2001, and replaces it
 * inside a Guarded body, so a body that stops early leaves that default as the result.
 */
#include "store/settings_store.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "platform/program_folder.h"
#include "store/local_bytes.h"
#include "store/profile_file.h"
#include "store/profile_value.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/store_state.h"

namespace nettal {

namespace {

// What the profile function gives with a buffer of 128 characters and no default: at most
// 127 characters, empty when the key is missing.
QByteArrayView ReadValue(const QString& file, const QString& section, const QString& key,
                         char (&buffer)[ProfileValueBufferSize])
{
    const DWORD count = GetPrivateProfileStringA(LocalBytes(section).bytes(), LocalBytes(key).bytes(), QByteArray(),
                                                 buffer, ProfileValueBufferSize, file);
    // The view points into the caller's buffer and is valid only as long as that buffer is.
    return QByteArrayView(buffer, static_cast<qsizetype>(count));
}

// The value Windows tools would read for "01.01.01".
QDateTime FirstOfJanuary2001() { return QDateTime(QDate(2001, 1, 1), QTime(0, 0)); }

} // namespace

QString OwnIniFilePath()
{
    QString folder = platform().programFolder->path();
    // A folder path may already end in a slash, as a drive root does.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QLatin1String(SettingsFileName);
}

QString LocateIniFile(bool mayNotExist, const QString& current)
{
    // The current name is the answer whenever the candidate is refused: it is a directory, or it
    // is missing and mayNotExist is false.
    QString name = current;
    Guarded("SetIniFileName", [&] {
        const QString candidate = OwnIniFilePath();
        FileSystem& fs = *platform().fileSystem;
        // Tested first, because mayNotExist would otherwise accept a directory as the file name.
        if (fs.isDirectory(candidate)) {
            if (MessageBoxes* boxes = platform().messageBoxes)
                boxes->show({StoreText::tr("Error: INI file exists as directory.")}, MsgButtons::Ok,
                            MsgIcon::Exclamation);
            return;
        }
        if (mayNotExist || fs.exists(candidate))
            name = candidate;
    });
    return name;
}

void SetIniFileName(bool mayNotExist) { store().IniFileName = LocateIniFile(mayNotExist, store().IniFileName); }

// Also points IniFileName at the program's own file when that exists. A missing, zero or negative
// IsLocked means not locked.
bool GetLocked()
{
    bool locked = false;
    Guarded("GetLocked", [&] {
        SetIniFileName(false);
        locked = !store().IniFileName.isEmpty()
            && GetLongFromINI(QLatin1String(SettingsSection), QStringLiteral("IsLocked")) > Fixed64();
    });
    return locked;
}

bool SetLocked(bool lock)
{
    bool written = false;
    Guarded("SetLocked", [&] {
        // With no settings file known there is nothing to write, and this counts as success.
        if (store().IniFileName.isEmpty()) {
            written = true;
            return;
        }
        written = WritePrivateProfileStringA(SettingsSection, "IsLocked", lock ? "1" : "0", store().IniFileName) != 0;
    });
    return written;
}

QString GetStringFromINI(const QString& section, const QString& key)
{
    return GetStringFromINI(store().IniFileName, section, key);
}

QString GetStringFromINI(const QString& file, const QString& section, const QString& key)
{
    QString text;
    Guarded("GetStringFromINI", [&] {
        char buffer[ProfileValueBufferSize];
        text = ProfileValueText(ReadValue(file, section, key, buffer));
    });
    return text;
}

Fixed64 GetLongFromINI(const QString& section, const QString& key)
{
    return GetLongFromINI(store().IniFileName, section, key);
}

Fixed64 GetLongFromINI(const QString& file, const QString& section, const QString& key)
{
    Fixed64 value;
    Guarded("GetLongFromINI", [&] {
        // The function returns an unsigned number; the cast makes the default of -1 and negative
        // entries negative again, so both end as 0: "-5" gives 0, "5" gives 5.
        const auto read = static_cast<std::int32_t>(
            GetPrivateProfileIntA(LocalBytes(section).bytes(), LocalBytes(key).bytes(), -1, file));
        if (read > 0)
            value = Fixed64::fromInt(read);
    });
    return value;
}

Fixed64 GetCurrencyFromINI(const QString& section, const QString& key)
{
    return GetCurrencyFromINI(store().IniFileName, section, key);
}

Fixed64 GetCurrencyFromINI(const QString& file, const QString& section, const QString& key)
{
    Fixed64 value;
    Guarded("GetCurrencyFromINI", [&] {
        char buffer[ProfileValueBufferSize];
        value = ProfileValueCurrency(ReadValue(file, section, key, buffer));
    });
    return value;
}

QDateTime GetDateFromINI(const QString& section, const QString& key)
{
    QDateTime value = FirstOfJanuary2001();
    Guarded("GetDateFromINI", [&] {
        // A missing key gives an empty text; a text that yields no moment is replaced by the
        // default date.
        value = TextToDateTime(GetStringFromINI(section, key), platform().locale).value_or(FirstOfJanuary2001());
    });
    return value;
}

} // namespace nettal
