#pragma once

// The settings file: locating it, the lock flag, typed readers and the settings record (mdlSettings).

#include "store/fixed64.h"
#include "store/settings_record.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace nettal {

inline constexpr char SettingsSection[] = "Settings";
// The settings file's name in its folder.
inline constexpr char SettingsFileName[] = "Nettal.ini";

// The range a whole-number setting must lie in and the value that replaces one outside it,
// when the file is read and when the options dialog takes the user's value.
struct SettingRange {
    std::int32_t min;
    std::int32_t max;
    std::int32_t fallback;
};
// The key's range, or null for a key that takes any value of its type.
const SettingRange* RangeOf(SettingKey key);
// The value, or the key's fallback when the value lies outside the key's range.
std::int32_t WithinRange(SettingKey key, std::int32_t value);

// IniFileName becomes the program's own settings file (when it exists, or mayNotExist).
void SetIniFileName(bool mayNotExist);
// The name SetIniFileName would give IniFileName, starting from current, without setting it:
// for readers of another file (the history import) that must not redirect the program's own.
QString LocateIniFile(bool mayNotExist, const QString& current);
// The path of the program's own settings file: the program folder and SettingsFileName.
QString OwnIniFilePath();
bool GetLocked();
bool SetLocked(bool lock);
bool SaveSettings();
// Loads the 19 settings (second half of LoadState); raises on a value that does not fit.
void LoadSettings();

QString GetStringFromINI(const QString& section, const QString& key);
Fixed64 GetLongFromINI(const QString& section, const QString& key);
Fixed64 GetCurrencyFromINI(const QString& section, const QString& key);
QDateTime GetDateFromINI(const QString& section, const QString& key);
// The same readers for a file named by the caller.
QString GetStringFromINI(const QString& file, const QString& section, const QString& key);
Fixed64 GetLongFromINI(const QString& file, const QString& section, const QString& key);
Fixed64 GetCurrencyFromINI(const QString& file, const QString& section, const QString& key);

// resetLast: the reset that follows the backup, written into the new file as the moment of
// the last reset (none: the new file keeps the moment in memory now).
bool BackupINIFile(const std::optional<QDateTime>& resetLast = std::nullopt);

} // namespace nettal
