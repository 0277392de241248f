/*
 * Hands out the window pointers held by the current UiState.
 */
#include "ui/forms.h"

#include "ui/ui_state.h"

namespace nettal {

Forms& forms() { return UiState::current().forms; }

} // namespace nettal
