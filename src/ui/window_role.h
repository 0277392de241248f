#pragma once

#include <QAccessible>

class QWidget;

namespace nettal {

// Screen readers announce a top-level QWidget as a "filler" pane. The program's own windows
// are announced as what they are: a frame (QAccessible::Window) or a dialog.
void SetWindowRole(QWidget* window, QAccessible::Role role);

} // namespace nettal
