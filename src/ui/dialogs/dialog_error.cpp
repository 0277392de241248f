/*
 * Puts an error back to its defaults by assigning a fresh object.
 */
#include "ui/dialogs/dialog_error.h"

namespace nettal {

void clsDialogError::Clear() { *this = clsDialogError{}; }

} // namespace nettal
