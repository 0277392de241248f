/*
 * Writes to controls only when the value differs, and keeps label colours legible under the
 * current theme. SetLabelColour stores the named colour as a property on the label and puts the
 * colour worked out from it into the label's palette. After a change of theme, ReapplyLabelColours
 * reads the property back and works the shown colour out again, so the property, not the palette,
 * is the source.
 */
#include "ui/main/widget_setters.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <cmath>

namespace nettal {

void SetTextIfChanged(QLineEdit* field, const QString& text)
{
    // QLineEdit::setText resets the cursor, selection and undo history even for equal text.
    if (field->text() != text)
        field->setText(text);
}

void SetTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

void SetTextIfChanged(QPushButton* button, const QString& text)
{
    if (button->text() != text)
        button->setText(text);
}

void SetTextIfChanged(QAction* action, const QString& text)
{
    if (action->text() != text)
        action->setText(text);
}

void SetEnabledIfChanged(QAction* action, bool enabled)
{
    if (action->isEnabled() != enabled)
        action->setEnabled(enabled);
}

namespace {

const char* const NamedColourProperty = "nettalNamedColour";

// Relative luminance of an sRGB colour, from 0 for black to 1 for white; each channel is made
// linear before it is weighted.
double Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

QColor ShownColour(const QLabel* label, const QColor& named)
{
    // The window's palette: when the theme changes the window hears of it before its children.
    const QWidget* owner = label->window();
    // A label that is itself the window takes the application's palette, because its own may hold
    // the colour set here earlier.
    const QPalette palette = owner && owner != label ? owner->palette() : QGuiApplication::palette();
    if (named == ColourBlack)
        return palette.color(QPalette::WindowText);
    return ReadableOn(named, palette.color(QPalette::Window));
}

} // namespace

// Runs from 1 for equal colours to 21 for black on white, whichever comes first.
double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Dark red (192, 0, 0) has a luminance of about 0.11. On white that gives 1.05 / 0.16, about 6.5,
// and it is returned as is; on black it gives about 3.2, so it is lightened step by step.
QColor ReadableOn(const QColor& colour, const QColor& background)
{
    constexpr double Enough = 4.5;
    if (ContrastRatio(colour, background) >= Enough)
        return colour;
    // Near 0.18 black and white contrast equally with the background, about 4.6, so moving towards
    // the chosen end can always reach 4.5.
    const bool darkBackground = Luminance(background) < 0.18;
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    colour.getHslF(&hue, &saturation, &lightness);
    QColor candidate = colour;
    // Fifty steps of 0.02 cover the whole lightness range, which bounds the loop.
    for (int step = 0; step < 50 && ContrastRatio(candidate, background) < Enough; ++step) {
        lightness = qBound(0.0f, lightness + (darkBackground ? 0.02f : -0.02f), 1.0f);
        candidate = QColor::fromHslF(hue, saturation, lightness).toRgb();
    }
    return candidate;
}

namespace {

void ApplyLabelColour(QLabel* label, const QColor& colour)
{
    label->setProperty(NamedColourProperty, colour);
    const QColor shown = ShownColour(label, colour);
    // An inherited colour that happens to match is not enough: it would follow the theme by
    // itself, so the brush must be set on the label.
    if (LabelColour(label) == shown && label->palette().isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, shown);
    label->setPalette(palette);
}

} // namespace

void SetLabelColour(QLabel* label, const QColor& colour)
{
    // Named so already: its palette shows it (a change of theme applies it again), so a poll
    // that names the same colour does not work out its contrast again.
    if (label->property(NamedColourProperty) == QVariant(colour)
        && label->palette().isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    ApplyLabelColour(label, colour);
}

void ReapplyLabelColours(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QVariant named = label->property(NamedColourProperty);
        // Labels never given a named colour keep their inherited one. The others skip
        // SetLabelColour, whose early return for an unchanged name would leave the old theme's
        // colour.
        if (named.isValid())
            ApplyLabelColour(label, named.value<QColor>());
    }
}

QColor LabelColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

} // namespace nettal
