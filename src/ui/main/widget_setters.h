#pragma once

// Setters that leave a control alone when it already shows the value, so a refresh of an
// unchanged window costs next to nothing.

#include <QColor>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nettal {

inline const QColor ColourDarkRed(192, 0, 0);
inline const QColor ColourBlack(0, 0, 0);

void SetTextIfChanged(QLineEdit* field, const QString& text);
void SetTextIfChanged(QLabel* label, const QString& text);
void SetTextIfChanged(QPushButton* button, const QString& text);
void SetTextIfChanged(QAction* action, const QString& text);
void SetEnabledIfChanged(QAction* action, bool enabled);
// The label's text colour.
void SetLabelColour(QLabel* label, const QColor& colour);
QColor LabelColour(const QLabel* label);

} // namespace nettal
