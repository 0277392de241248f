// Access keys: every button, check box and labelled list of a window, and every entry of the
// tray menu, has one, and no two in a window share a key, in English and in German.

#include "windows_fixture.h"
#include "window_texts.h"

#include "app/translations.h"
#include "support/ui/window_controls.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <map>

namespace nettal::test {
namespace {

struct Window {
    const char* name;
    std::vector<KeyedControl> controls;
};

// The clashes and the controls without a key, one line each.
QStringList Problems(const Window& window)
{
    QStringList found;
    std::map<char16_t, QStringList> byKey;
    for (const KeyedControl& c : window.controls) {
        if (c.key.isNull())
            found << QLatin1String(window.name) + QStringLiteral(": no access key on ") + c.where
                    + QStringLiteral(" \"") + c.caption + QLatin1Char('"');
        else
            byKey[c.key.unicode()] << c.where + QStringLiteral(" \"") + c.caption + QLatin1Char('"');
    }
    for (const auto& [key, users] : byKey)
        if (users.size() > 1)
            found << QLatin1String(window.name) + QStringLiteral(": '") + QChar(key) + QStringLiteral("' on ")
                    + users.join(QStringLiteral(", "));
    return found;
}

class AccessKeys : public WindowsInLanguage {
protected:
    std::vector<Window> windows() const
    {
        return {{"main window", KeyedControlsOf(main.get())},
                {"Options", KeyedControlsOf(options.get())},
                {"history", KeyedControlsOf(history.get())},
                {"statistics", KeyedControlsOf(statistics.get())},
                {"warning", KeyedControlsOf(warning.get())},
                {"tray menu", KeyedControlsOf(MenuOf(ControlOf<QAction>(tray, "mnuPopUpEntry0")))}};
    }
};

TEST_P(AccessKeys, EveryControlHasOneAndNoneClashesInAWindow)
{
    QStringList problems;
    for (const Window& window : windows())
        problems << Problems(window);
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessKeys, ::testing::Values("en", "de"));

// The check itself finds a clash and a control without a key.
TEST(AccessKeyCheck, FindsClashesAndMissingKeys)
{
    const Window window{
        "w",
        {{QStringLiteral("a"), QStringLiteral("&Reset"), AccessKeyOf(QStringLiteral("&Reset"))},
         {QStringLiteral("b"), QStringLiteral("&reload"), AccessKeyOf(QStringLiteral("&reload"))},
         {QStringLiteral("c"), QStringLiteral("Save && quit"), AccessKeyOf(QStringLiteral("Save && quit"))}}};
    EXPECT_EQ(Problems(window),
              QStringList({QStringLiteral("w: no access key on c \"Save && quit\""),
                           QStringLiteral("w: 'R' on a \"&Reset\", b \"&reload\"")}));
}

} // namespace
} // namespace nettal::test
