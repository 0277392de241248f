// Check boxes in a dark theme: the unchecked indicator stands out from the window; in a light
// theme the style draws it as it always did.

#include "ui/check_box_contrast.h"
#include "ui/main/widget_setters.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPalette>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace nettal {
namespace {

// The name labels a failure in the trace. The window colour also serves as the button colour and
// is what the indicator's contrast is measured against.
struct Theme {
    const char* name;
    QColor window;
    QColor text;
    QColor base;
};

// Starts from the application's palette, so roles and groups not set here, such as the disabled
// one, keep their colours.
QPalette PaletteOf(const Theme& theme)
{
    QPalette palette = QApplication::palette();
    // Both groups get the same colours because the test window is only waited for until exposed,
    // and may be drawn without being active.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, theme.window);
        palette.setColor(group, QPalette::Button, theme.window);
        palette.setColor(group, QPalette::WindowText, theme.text);
        palette.setColor(group, QPalette::ButtonText, theme.text);
        palette.setColor(group, QPalette::Text, theme.text);
        palette.setColor(group, QPalette::Base, theme.base);
    }
    return palette;
}

// The indicator of an unchecked box as drawn on its window, by the application's check-box
// style or, with plainStyle, by the bare style.
QImage Indicator(bool plainStyle)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QCheckBox(QStringLiteral("Enable"), &window);
    layout->addWidget(box);
    // setStyle does not take ownership, so the bare style is held here. It is declared after the
    // window and therefore destroyed before it, which is why the box lets go of it before the
    // function returns.
    std::unique_ptr<QStyle> plain;
    if (plainStyle) {
        plain.reset(QStyleFactory::create(QApplication::style()->name()));
        box->setStyle(plain.get());
    }
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStyleOptionButton option;
    option.initFrom(box);
    // The rectangle is in the box's own coordinates, so its corner is mapped to the window before
    // that part is grabbed.
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QImage image = window.grab(QRect(box->mapTo(&window, indicator.topLeft()), indicator.size())).toImage();
    box->setStyle(nullptr);
    return image;
}

// Takes the best pixel rather than an average, since an outline covers few pixels of the
// indicator. The start value 1.0 is the ratio of two equal colours, the lowest there is.
double StrongestContrast(const QImage& image, const QColor& against)
{
    double strongest = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, ContrastRatio(image.pixelColor(x, y), against));
    return strongest;
}

TEST(CheckBoxContrast, AnUncheckedBoxStandsOutFromADarkWindowAndALightOneIsLeftAlone)
{
    InstallCheckBoxContrast(qApp);
    // The palette belongs to the whole application, so it is put back at the end for tests that
    // run later in the same process.
    const QPalette before = QApplication::palette();
    const Theme dark[] = {
        {"Adwaita dark", QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xec), QColor(0x2d, 0x2d, 0x2d)},
        {"near black", QColor(0x1c, 0x1c, 0x1c), QColor(0xc8, 0xc8, 0xc8), QColor(0x12, 0x12, 0x12)},
        {"dark blue", QColor(0x1d, 0x23, 0x33), QColor(0xd0, 0xd8, 0xe8), QColor(0x17, 0x1c, 0x29)},
    };
    for (const Theme& theme : dark) {
        SCOPED_TRACE(theme.name);
        QApplication::setPalette(PaletteOf(theme));
        EXPECT_TRUE(IsDarkPalette(QApplication::palette()));
        const QImage indicator = Indicator(false);
        ASSERT_FALSE(indicator.isNull());
        // Visible as a control's outline must be: 3:1 against the window around it.
        EXPECT_GE(StrongestContrast(indicator, theme.window), 3.0);
    }
    const Theme light{"light", QColor(0xef, 0xef, 0xef), QColor(0x00, 0x00, 0x00), QColor(0xff, 0xff, 0xff)};
    QApplication::setPalette(PaletteOf(light));
    EXPECT_FALSE(IsDarkPalette(QApplication::palette()));
    // In the light theme the two drawings must be equal pixel for pixel, which a contrast limit
    // alone would not show.
    EXPECT_EQ(Indicator(false), Indicator(true));
    QApplication::setPalette(before);
}

} // namespace
} // namespace nettal
