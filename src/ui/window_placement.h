#pragma once

class QWidget;

namespace nettal {

// Shows a dialog of the main window in front with the focus. A dialog that was hidden opens
// centred over its owner (over the owner's screen when the owner is hidden); one already open
// is only raised, where the user left it.
void ShowDialogOver(QWidget* dialog, QWidget* owner);

// Shows a window the program opens on its own, not at the user's request: like
// ShowDialogOver while one of the program's windows is active, otherwise in front without
// taking the keyboard focus from the program the user works in.
void ShowUnasked(QWidget* window, QWidget* owner);

} // namespace nettal
