// What a screen reader finds in every window, in English and German: each list is named by its
// label, not by the entry it shows, and no frame or filler goes without a name.

#include "windows_fixture.h"

#include <QAccessible>
#include <QComboBox>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

// The nameless frames and fillers, and the lists named by their value, below an interface.
void CollectProblems(QAccessibleInterface* face, QStringList& problems)
{
    if (!face)
        return;
    const QString name = face->text(QAccessible::Name);
    const QObject* object = face->object();
    const QString what = object
        ? QLatin1String(object->metaObject()->className()) + QLatin1Char(' ') + object->objectName()
        : QStringLiteral("?");
    const QAccessible::Role role = face->role();
    if ((role == QAccessible::Client || role == QAccessible::Border || role == QAccessible::Pane) && name.isEmpty())
        problems << QStringLiteral("nameless ") + what;
    if (role == QAccessible::ComboBox && (name.isEmpty() || name == face->text(QAccessible::Value)))
        problems << QStringLiteral("list named by its entry: ") + what + QStringLiteral(" \"") + name
                + QLatin1Char('"');
    if (role == QAccessible::ComboBox || role == QAccessible::List || role == QAccessible::Tree)
        return; // their entries are named by their own texts
    for (int i = 0; i < face->childCount(); ++i)
        CollectProblems(face->child(i), problems);
}

using AccessibleNames = WindowsInLanguage;

TEST_P(AccessibleNames, ListsAreNamedByTheirLabelsAndNoFrameIsNameless)
{
    for (QWidget* window :
         std::initializer_list<QWidget*>{main.get(), options.get(), history.get(), statistics.get(), warning.get()}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        // Every list shows an entry, as after start-up.
        for (QComboBox* list : window->findChildren<QComboBox*>())
            if (list->count() == 0)
                list->addItem(QStringLiteral("MyISP"));
        QStringList problems;
        CollectProblems(QAccessible::queryAccessibleInterface(window), problems);
        EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNames, ::testing::Values("en", "de"));

} // namespace
} // namespace nettal::test
