// The options dialog as a dialog of the main window: where it opens, its keys, a second
// press of the Options button.

#include "options_fixture.h"

#include "store/settings_record.h"
#include "ui/main/main_window.h"
#include "support/ui/window_controls.h"
#include "store/store_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace nettal::test {
namespace {

class OptionsDialogBehaviour : public OptionsFixture {
protected:
    // The main window in the middle of the screen, in front.
    void showMain()
    {
        main->resize(main->sizeHint());
        const QRect area = main->screen()->availableGeometry();
        main->move(area.center() - QPoint(main->width() / 2, main->height() / 2));
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
};

TEST_F(OptionsDialogBehaviour, OpensAsADialogCentredOverTheMainWindow)
{
    showMain();
    main->cmdOptions_Click();
    ASSERT_TRUE(options->isVisible());
    EXPECT_TRUE(options->isWindow());
    EXPECT_EQ(options->windowType(), Qt::Dialog);
    EXPECT_EQ(options->parentWidget(), main);
    EXPECT_FALSE(options->isModal());
    const QPoint offset = options->frameGeometry().center() - main->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    EXPECT_TRUE(QTest::qWaitForWindowActive(options));
}

// Return is Ok and Escape is Cancel, wherever the focus is in the dialog.
TEST_F(OptionsDialogBehaviour, ReturnPressesOkAndEscapePressesCancel)
{
    showMain();
    const std::int32_t before = store().Settings.RefreshInterval;
    QWidget* const focusTargets[] = {
        ControlOf<QLineEdit>(options, "txtRefreshInterval"), ControlOf<QCheckBox>(options, "chkLogIPAddress"),
        ControlOf<QComboBox>(options, "cboUnitTransferTotal"), ControlOf<QLineEdit>(options, "txtTransferLimit")};
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        for (QWidget* target : focusTargets) {
            const std::unique_ptr<char[]> keyName(QTest::toString(key));
            SCOPED_TRACE(keyName.get());
            SCOPED_TRACE(target->objectName().isEmpty() ? target->metaObject()->className()
                                                        : target->objectName().toStdString().c_str());
            store().Settings.RefreshInterval = before;
            main->cmdOptions_Click();
            ASSERT_TRUE(QTest::qWaitForWindowActive(options));
            ControlOf<QLineEdit>(options, "txtRefreshInterval")->setText(QStringLiteral("2000"));
            ControlOf<QCheckBox>(options, "chkTransferLimit")->setChecked(true);
            target->setFocus(Qt::TabFocusReason);
            QTest::keyClick(target, key);
            EXPECT_FALSE(options->isVisible());
            EXPECT_EQ(store().Settings.RefreshInterval, key == Qt::Key_Escape ? before : 2000);
        }
    }
}

// A second press of Options brings the open dialog to the front and keeps the user's edits;
// after it was closed, the next opening shows the settings again.
TEST_F(OptionsDialogBehaviour, TheOptionsButtonRaisesAnOpenDialogWithItsEdits)
{
    showMain();
    main->cmdOptions_Click();
    ASSERT_TRUE(QTest::qWaitForWindowActive(options));
    ControlOf<QLineEdit>(options, "txtRefreshInterval")->setText(QStringLiteral("4321"));
    const QPoint placed(options->pos() + QPoint(15, 10));
    options->move(placed);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));

    main->cmdOptions_Click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(options));
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtRefreshInterval")->text(), QStringLiteral("4321"));
    EXPECT_EQ(options->pos(), placed);

    options->cmdCancel_Click();
    main->cmdOptions_Click();
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtRefreshInterval")->text(),
              QString::number(store().Settings.RefreshInterval));
}

} // namespace
} // namespace nettal::test
