#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace nettal {

// The translation to load for the user's languages in order of preference (as
// QLocale::uiLanguages() lists them: "de-DE", "de", ...): the first language that has one, its
// country-less form tried after the full name. English, the language of the source texts, ends
// the search with no translation, as does a list with none available. Answers the file's
// language part ("de", "pt_BR") or an empty string.
QString ChooseTranslation(const QStringList& uiLanguages, const std::function<bool(const QString&)>& available);

} // namespace nettal
