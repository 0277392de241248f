#pragma once

// The settings file: locating it, the lock flag, typed readers and the settings record (mdlSettings).

#include "store/fixed64.h"

#include <QDateTime>
#include <QString>

namespace nettal {

inline constexpr char SettingsSection[] = "Settings";

void SetIniFileName(bool mayNotExist, bool askUser);
// The name SetIniFileName would give IniFileName, starting from current, without setting it:
// for readers of another file (the history import) that must not redirect the program's own.
QString LocateIniFile(bool mayNotExist, bool askUser, const QString& current);
// The path of the program's own settings file: the program folder and "Nettal.ini".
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

// The open dialog for a settings file to import: its full path, or the empty text on cancel.
QString ShowIniFileDialog();

bool BackupINIFile();

} // namespace nettal
