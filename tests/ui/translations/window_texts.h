#pragma once

#include <QChar>
#include <QString>

#include <vector>

class QMenu;
class QWidget;

namespace nettal::test {

// One text a window shows, and where: "cmdOK.text", "frmOptions.windowTitle".
struct ShownText {
    QString where;
    QString text;
};

// Every text a window shows a user: its caption, the labels, buttons and group titles, the
// tool tips, the entries of the choice lists, the column headers, the menus' entries, the
// accessible names and descriptions set on a control, the text of the text fields.
std::vector<ShownText> TextsOf(QWidget* window);
std::vector<ShownText> TextsOf(QMenu* menu);

// A control the user operates by keyboard, and the access key its caption (or its label's)
// marks with '&'; a null key when it has none.
struct KeyedControl {
    QString where;
    QString caption;
    QChar key;
};

// The buttons, check boxes, radio buttons and labelled lists of a window, or a menu's
// entries. Controls that only display a state (no focus) are left out.
std::vector<KeyedControl> KeyedControlsOf(QWidget* window);
std::vector<KeyedControl> KeyedControlsOf(QMenu* menu);

// The access key of a caption: the letter after a single '&' ("&&" is a literal '&').
QChar AccessKeyOf(const QString& caption);

} // namespace nettal::test
