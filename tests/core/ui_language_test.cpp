// Which translation the user's list of languages picks.

#include "core/ui_language.h"

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

TEST(ChooseTranslation, TakesTheFirstTranslatedLanguageAndStopsAtEnglish)
{
    const auto germanOrBrazilian = [](const QString& language) {
        return language == QLatin1String("de") || language == QLatin1String("pt_BR");
    };
    struct Case {
        QStringList languages;
        const char* expected;
    } cases[] = {
        {{QStringLiteral("de-DE"), QStringLiteral("de")}, "de"},
        {{QStringLiteral("de-AT")}, "de"}, // the country-less form
        {{QStringLiteral("de_DE.UTF-8")}, "de"}, // as the variables spell it
        {{QStringLiteral("de_DE@euro")}, "de"},
        {{QStringLiteral("fr-FR"), QStringLiteral("fr"), QStringLiteral("de")}, "de"}, // no French: next
        {{QStringLiteral("en-US"), QStringLiteral("de")}, ""}, // English comes first
        {{QStringLiteral("en")}, ""},
        {{QStringLiteral("C")}, ""},
        {{QStringLiteral("pt-BR")}, "pt_BR"}, // a country's own translation
        {{QStringLiteral("pt-PT")}, ""},
        {{}, ""},
        {{QString()}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseTranslation(c.languages, germanOrBrazilian), QLatin1String(c.expected))
            << c.languages.join(QLatin1Char(',')).toStdString();
}

} // namespace
} // namespace nettal::test
