#pragma once

#include <QString>
#include <QStringList>

namespace nettal {

// Where the program's translations live: built into the program (":/i18n").
inline constexpr char TranslationsFolder[] = ":/i18n";

// Installs Nettal's translation and Qt's own (standard buttons, file dialogs) for the first of
// `uiLanguages` that Nettal is translated to; English, or no translation for any, leaves the
// source texts. Needs the application object; the translators live as long as it does.
// Answers the language installed ("de"), empty for the source texts.
QString InstallTranslations(const QStringList& uiLanguages);

// The user's languages as the desktop sets them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
QStringList UserUiLanguages();

// Takes the installed translations out again: the source texts show.
void RemoveTranslations();

} // namespace nettal
