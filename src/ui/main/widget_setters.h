#pragma once

// Setters that leave a control alone when it already shows the value, so a refresh of an
// unchanged window costs next to nothing.

#include <QColor>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace nettal {

// The two text colours of the main window, as named; SetLabelColour shows them through the
// theme: black as the theme's window text, dark red made readable on the window's background.
inline const QColor ColourDarkRed(192, 0, 0);
inline const QColor ColourBlack(0, 0, 0);

void SetTextIfChanged(QLineEdit* field, const QString& text);
void SetTextIfChanged(QLabel* label, const QString& text);
void SetTextIfChanged(QPushButton* button, const QString& text);
void SetTextIfChanged(QAction* action, const QString& text);
void SetEnabledIfChanged(QAction* action, bool enabled);
// Gives the label one of the named colours as the theme shows it; remembers the name, so
// ReapplyLabelColours can follow a change of theme.
void SetLabelColour(QLabel* label, const QColor& colour);
void ReapplyLabelColours(QWidget* window);
// The label's text colour as drawn.
QColor LabelColour(const QLabel* label);
// The colour itself when it stands out enough from the background (contrast ratio 4.5),
// else the same hue made lighter on a dark background or darker on a light one.
QColor ReadableOn(const QColor& colour, const QColor& background);
double ContrastRatio(const QColor& a, const QColor& b);

} // namespace nettal
