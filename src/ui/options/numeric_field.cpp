#include "ui/options/numeric_field.h"

#include "core/error_report.h"
#include "core/text_tools.h"
#include "platform/platform.h"
#include "ui/options/numeric_text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace nettal {

NumericField::NumericField(const QString& name, Kind kind, int maxLength, Fixed64 defaultValue, QWidget* parent)
    : QLineEdit(parent), kind_(kind), designedMaxLength_(maxLength), default_(defaultValue),
      gotFocusName_(name.toLatin1() + "_GotFocus"), keyDownName_(name.toLatin1() + "_KeyDown"),
      keyUpName_(name.toLatin1() + "_KeyUp")
{
    setObjectName(name);
    setMaxLength(maxLength);
    setAlignment(Qt::AlignCenter);
    // Wide enough for a full field of digits, so a squeezed layout does not clip it.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QSize digits(fontMetrics().horizontalAdvance(QString(qMax(maxLength, 3), QLatin1Char('0'))),
                       fontMetrics().height());
    setMinimumWidth(style()->sizeFromContents(QStyle::CT_LineEdit, &option, digits, this).width() + 8);
}

void NumericField::showValueText(const QString& text)
{
    setLengthLimit(qMax(designedMaxLength_, static_cast<int>(text.size())));
    setText(text);
}

void NumericField::setLengthLimit(int length)
{
    // QLineEdit re-sets its text on every setMaxLength, which would move the caret.
    if (maxLength() != length)
        setMaxLength(length);
}

QString NumericField::rememberedText() const
{
    if (kind_ == Kind::Fixed)
        return remembered_.toText(platform().locale);
    return QString::number(remembered_.truncated());
}

void NumericField::GotFocus()
{
    Guarded(gotFocusName_.constData(), [&] {
        const QString trimmed = text().trimmed();
        if (trimmed != text())
            setText(trimmed);
        setSelection(0, static_cast<int>(text().size()));
    });
}

void NumericField::KeyDown()
{
    Guarded(keyDownName_.constData(), [&] {
        const QLocale& locale = platform().locale;
        if (!IsLocaleNumber(StringWithoutBlanks(text(), true), locale)) {
            remembered_ = default_;
            return;
        }
        // The whole text is converted, so a blank between digits fails here and the
        // remembered value stays.
        if (kind_ == Kind::Fixed)
            remembered_ = NumberTextToFixed64(text(), locale);
        else
            remembered_ = Fixed64::fromInt(NumberTextToInt32(text(), locale));
    });
}

void NumericField::KeyUp()
{
    Guarded(keyUpName_.constData(), [&] {
        if (!ValidNumberText(text(), platform().locale))
            showValueText(rememberedText());
        if (text().size() <= designedMaxLength_)
            setLengthLimit(designedMaxLength_);
    });
}

void NumericField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Entering the field, not the window coming back to the front or a closed context menu.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        GotFocus();
        selectAfterClick_ = event->reason() == Qt::MouseFocusReason;
    }
}

void NumericField::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // The press that gave the focus put the caret under the mouse; select the whole text as
    // entering by Tab does, unless the user dragged a selection of their own.
    if (selectAfterClick_ && event->button() == Qt::LeftButton) {
        selectAfterClick_ = false;
        if (!hasSelectedText())
            setSelection(0, static_cast<int>(text().size()));
    }
}

void NumericField::keyPressEvent(QKeyEvent* event)
{
    KeyDown();
    QLineEdit::keyPressEvent(event);
}

void NumericField::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    // A held key arrives as press/release pairs marked auto-repeat; only the last release
    // is the key coming up, so the repeated presses see the text the earlier ones left.
    if (!event->isAutoRepeat())
        KeyUp();
}

} // namespace nettal
