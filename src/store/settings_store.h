#pragma once

// The settings file: locating it, the lock flag, typed readers and the settings record (mdlSettings).

#include "store/fixed64.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace nettal {

inline constexpr char SettingsSection[] = "Settings";

void SetIniFileName(bool mayNotExist, bool askUser);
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

// The picker SetIniFileName(_, true) uses (the file dialog); returns the empty text on cancel.
void SetIniFileDialog(std::function<QString()> dialog);

bool BackupINIFile();

} // namespace nettal
