#include "ui/main/widget_setters.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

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

void SetLabelColour(QLabel* label, const QColor& colour)
{
    if (LabelColour(label) == colour)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QColor LabelColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

} // namespace nettal
