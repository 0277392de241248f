/*
 * Builds and destroys the main window and options dialog around each test and simulates focus and
 * held keys. SetUp registers both windows in forms() before the lists are filled and the controls
 * loaded, since the code under test can look them up there.
 */
#include "options_fixture.h"

#include "platform/platform.h"
#include "ui/forms.h"
#include "ui/main/main_gui.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QLineEdit>

namespace nettal::test {

void OptionsFixture::SetUp()
{
    StoreFixture::SetUp();
    main = new frmMain;
    options = new frmOptions(main); // a dialog of the main window, as the program makes it
    forms().main = main;
    forms().options = options;
    PreInitOptions();
    options->InitControls();
}

void OptionsFixture::TearDown()
{
    // The dialog is a child of the main window, which deletes its children. Deleting it first
    // removes it from its parent; in the reverse order it would be deleted twice.
    delete options;
    delete main;
    StoreFixture::TearDown();
}

void OptionsFixture::enter(QLineEdit* field)
{
    options->show();
    QApplication::setActiveWindow(options);
    // Activating the window first lets the field really receive the focus.
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
}

void OptionsFixture::holdKey(QWidget* target, Qt::Key key, const QString& text, int repeats, bool pairs)
{
    QKeyEvent first(QEvent::KeyPress, key, Qt::NoModifier, text, false);
    QApplication::sendEvent(target, &first);
    for (int i = 0; i < repeats; ++i) {
        if (pairs) {
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text, true);
            QApplication::sendEvent(target, &up);
        }
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text, true);
        QApplication::sendEvent(target, &down);
    }
    QKeyEvent last(QEvent::KeyRelease, key, Qt::NoModifier, text, false);
    QApplication::sendEvent(target, &last);
}

QString OptionsFixture::point() { return platform().locale.decimalPoint(); }

} // namespace nettal::test
