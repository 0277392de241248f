/*
 * Walks the user's languages in order and asks the caller's test which translation exists, the
 * full name before its base.
 */
#include "core/ui_language.h"

namespace nettal {

QString ChooseTranslation(const QStringList& uiLanguages, const std::function<bool(const QString&)>& available)
{
    for (QString language : uiLanguages) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        // "de_DE.UTF-8", "de_DE@euro": the encoding and the variant name no translation file.
        language = language.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        const QString base = language.section(QLatin1Char('_'), 0, 0);
        if (base.isEmpty())
            continue;
        // Stands before the test for a file, so "en-GB" ahead of "de" gives no translation even
        // when a German one exists.
        if (base == QLatin1String("en") || base == QLatin1String("C") || base == QLatin1String("POSIX"))
            return {};
        if (available(language))
            return language;
        // A name without a country is not asked for twice.
        if (base != language && available(base))
            return base;
    }
    return {};
}

} // namespace nettal
