// The language of the program follows the user's settings as the desktop passes them on:
// LANGUAGE first, then LC_ALL, LC_MESSAGES and LANG; English where none asks for German.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The first line `nettal --help` prints under the given variables (the others unset).
QString FirstHelpLine(const std::vector<std::pair<const char*, const char*>>& variables)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QLatin1String(name));
    for (const auto& [name, value] : variables)
        env.insert(QLatin1String(name), QLatin1String(value));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NETTAL_BINARY), {QStringLiteral("--help")});
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
}

TEST(ProgramLanguage, FollowsLanguageThenTheLocaleVariables)
{
    const QString german = QStringLiteral("Aufruf: nettal [SCHALTER]...");
    const QString english = QStringLiteral("Usage: nettal [SWITCH]...");
    struct Case {
        std::vector<std::pair<const char*, const char*>> variables;
        QString expected;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, german},
        {{{"LANG", "en_US.UTF-8"}}, english},
        {{}, english},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, german},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, english},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de"}}, german},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en_GB:de"}}, english},
        {{{"LANG", "fr_FR.UTF-8"}}, english},
    };
    for (const Case& c : cases) {
        QStringList shown;
        for (const auto& [name, value] : c.variables)
            shown << QLatin1String(name) + QLatin1Char('=') + QLatin1String(value);
        EXPECT_EQ(FirstHelpLine(c.variables), c.expected) << shown.join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
