/*
 * Builds and takes down the windows the translation tests look at, and supplies the marking
 * translation with the check that finds letters outside its marks. A derived SetUp installs its
 * translation first and then calls createWindows, which registers each window in the shared
 * forms().
 */
#include "windows_fixture.h"

#include "app/translations.h"
#include "ui/forms.h"
#include "ui/main/main_gui.h"
#include "ui/tray/notification_area.h"

#include <QRegularExpression>

namespace nettal::test {

QString MarkingTranslator::translate(const char*, const char* sourceText, const char*, int) const
{
    // A null string means "no translation" to Qt, so an empty text does not turn into a bare pair
    // of marks.
    if (!sourceText || !*sourceText)
        return {};
    return QChar(Open) + QString::fromUtf8(sourceText) + QChar(Close);
}

QString UnmarkedLetters(const QString& text)
{
    static const QRegularExpression innermost(QStringLiteral("\u27E6[^\u27E6\u27E7]*\u27E7"));
    QString rest = text;
    // Each pass removes the pairs with no marks inside, so nesting takes several: "⟦Error
    // (⟦Overflow⟧)⟧ 12:00" becomes "⟦Error ()⟧ 12:00", then " 12:00", which holds no letter.
    for (QString before; before != rest;) {
        before = rest;
        rest.remove(innermost);
    }
    for (const QChar c : rest)
        if (c.isLetter())
            return rest.trimmed();
    return {};
}

void WindowsFixture::createWindows()
{
    shell::SetNotificationArea(&area);
    backend = &InstallScriptedBackend();
    main = std::make_unique<frmMain>();
    options = std::make_unique<frmOptions>();
    history = std::make_unique<frmHistory>();
    statistics = std::make_unique<frmStatistics>();
    warning = std::make_unique<frmWarning>();
    tray = std::make_unique<frmSysTray>();
    Forms& f = forms();
    f.main = main.get();
    f.options = options.get();
    f.history = history.get();
    f.statistics = statistics.get();
    f.warning = warning.get();
    f.sysTray = tray.get();
    PreInitGUI();
    PreInitOptions();
    PreInitHistory();
}

void WindowsInLanguage::SetUp()
{
    WindowsFixture::SetUp();
    const QString language = QLatin1String(GetParam());
    ASSERT_EQ(InstallTranslations({language}), language == QLatin1String("en") ? QString() : language);
    createWindows();
}

void WindowsInLanguage::TearDown()
{
    WindowsFixture::TearDown();
    RemoveTranslations();
}

void WindowsFixture::TearDown()
{
    // Clears the shared pointers before the windows they point to are destroyed.
    forms() = Forms{};
    tray.reset();
    warning.reset();
    statistics.reset();
    history.reset();
    options.reset();
    main.reset();
    StoreFixture::TearDown();
}

} // namespace nettal::test
