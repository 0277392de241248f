/*
 * Gives check boxes a visible frame through an application-wide event filter, a shared proxy style
 * and a colour search. The filter hands the style to a box when it is polished; the style draws
 * the usual indicator and, under a dark palette, a frame over it. The frame's colour is found anew
 * at each drawing from the palette in the style option, so it follows a change of theme.
 */
#include "ui/check_box_contrast.h"

#include "ui/main/widget_setters.h"
#include "ui/shared_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>

namespace nettal {

namespace {

// Blends each channel on a straight line: share 0 gives `from`, share 1 gives `to`.
QColor Mixed(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

class CheckBoxStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // The base style paints first, since the new frame has to lie on top of its darker one.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox || !IsDarkPalette(option->palette))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(CheckBoxFrame(option->palette, option->state.testFlag(State_Enabled)));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both
        // are cut by one to keep the right and bottom edges inside the indicator.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// Hands each check box the style as it is polished, before it is first drawn.
class CheckBoxContrast final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QCheckBox*>(watched))
                if (QStyle* style = SharedProxyOfApplicationStyle<CheckBoxStyle>(); style && box->style() != style)
                    box->setStyle(style);
        // The event is only observed; the box still has to receive it.
        return false;
    }
};

} // namespace

bool IsDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

QColor CheckBoxFrame(const QPalette& palette, bool enabled)
{
    const double wanted = enabled ? 3.0 : 2.0;
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    // From a third of the way toward the text, in steps, until it stands out enough.
    for (double share = 1.0 / 3; share < 1.0; share += 1.0 / 24) {
        const QColor frame = Mixed(window, text, share);
        if (ContrastRatio(frame, window) >= wanted)
            return frame;
    }
    // Reached when no blend gives enough contrast, as when window and text are close in
    // brightness.
    return text;
}

void InstallCheckBoxContrast(QCoreApplication* application)
{
    const QString name = QStringLiteral("nettal-check-box-contrast");
    // The named child is the mark of an earlier installation; a second call finds it and adds no
    // further filter.
    if (application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* contrast = new CheckBoxContrast(application);
    contrast->setObjectName(name);
    application->installEventFilter(contrast);
}

} // namespace nettal
