#pragma once

class QWidget;

namespace nettal {

// Shows a dialog of the main window in front with the focus. A dialog that was hidden opens
// centred over its owner (over the owner's screen when the owner is hidden); one already open
// is only raised, where the user left it.
void ShowDialogOver(QWidget* dialog, QWidget* owner);

} // namespace nettal
