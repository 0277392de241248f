/*
 * Keeps the set of translators installed in the application and swaps it as a whole.
 * InstallTranslations first takes the old set out, then picks a language by which nettal_ files
 * exist, and loads that file and Qt's. A translator enters the shared list only once it is
 * installed, so RemoveTranslations undoes exactly what was put in.
 */
#include "app/translations.h"

#include "core/ui_language.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace nettal {

namespace {

std::vector<std::unique_ptr<QTranslator>>& installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

bool load(const QString& name, const QString& folder)
{
    // Owned here until both steps below succeed; a failure at either destroys it on return.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator.get()))
        return false;
    installed().push_back(std::move(translator));
    return true;
}

} // namespace

QStringList UserUiLanguages() { return QLocale::system().uiLanguages(); }

QString InstallTranslations(const QStringList& uiLanguages)
{
    RemoveTranslations();
    const QString folder = QLatin1String(TranslationsFolder);
    const QString language = ChooseTranslation(uiLanguages, [&folder](const QString& candidate) {
        return QFile::exists(folder + QLatin1String("/nettal_") + candidate + QLatin1String(".qm"));
    });
    // Qt's file is tried only after Nettal's own, so no translated buttons stand beside
    // untranslated texts.
    if (language.isEmpty() || !load(QLatin1String("nettal_") + language, folder))
        return {};
    // Qt's own texts come with the system's Qt (Debian's qt6-translations-l10n); without them
    // the standard buttons and file dialogs stay English.
    load(QLatin1String("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return language;
}

void RemoveTranslations()
{
    for (const auto& translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();
}

} // namespace nettal
