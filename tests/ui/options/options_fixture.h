#pragma once

#include "support/store/store_fixture.h"
#include "ui/options/numeric_field.h"
#include "ui/options/options_dialog.h"

#include <QKeyEvent>
#include <QString>

namespace nettal {
class frmMain;
}

namespace nettal::test {

// The main window and the options dialog as the program creates them, with the dialog's
// lists filled and its controls loaded from the settings.
class OptionsFixture : public StoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the dialog and puts the keyboard focus into the field (running its got-focus).
    void enter(QLineEdit* field);
    NumericField* numeric(QLineEdit* field) const { return qobject_cast<NumericField*>(field); }
    // A key held down: one press, `repeats` auto-repeated presses (each after an auto-repeated
    // release when `pairs`, as X11 and Wayland deliver them), one final release.
    static void holdKey(QWidget* target, Qt::Key key, const QString& text, int repeats, bool pairs = true);
    // The locale's own decimal separator.
    static QString point();

    frmMain* main = nullptr;
    frmOptions* options = nullptr;
};

} // namespace nettal::test
