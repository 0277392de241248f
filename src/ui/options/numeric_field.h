#pragma once

#include "store/fixed64.h"

#include <QByteArray>
#include <QLineEdit>
#include <QString>

namespace nettal {

// A single-line field that must hold a number. It lets every key through and repairs the
// text afterwards: at key-down it remembers the field's value (or its default when the text
// is no number), at key-up it puts that value back when the text is no longer a number.
// Entering the field trims and selects its text, by keyboard or by a mouse click.
class NumericField : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Int32, Fixed };

    // `name` is the control's name; the handlers report errors as name_GotFocus,
    // name_KeyDown and name_KeyUp.
    NumericField(const QString& name, Kind kind, int maxLength, Fixed64 defaultValue, QWidget* parent = nullptr);

    // Shows a value's text set by the program. Keys are held to the field's maximum length,
    // a value set in code is not: a longer one is shown whole rather than cut.
    void showValueText(const QString& text);

    Kind kind() const { return kind_; }
    int designedMaxLength() const { return designedMaxLength_; }
    Fixed64 rememberedValue() const { return remembered_; }
    // The remembered value as the field shows it: integer or Fixed64 text, no grouping.
    QString rememberedText() const;

    // The handlers, run around the base class's own key and focus handling.
    void GotFocus();
    void KeyDown();
    void KeyUp();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setLengthLimit(int length);

    Kind kind_;
    int designedMaxLength_;
    Fixed64 default_;
    Fixed64 remembered_;
    QByteArray gotFocusName_;
    QByteArray keyDownName_;
    QByteArray keyUpName_;
    // Entered by a mouse click: the click's own cursor placement must not undo the selection.
    bool selectAfterClick_ = false;
};

} // namespace nettal
