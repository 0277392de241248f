/*
 * Keeps one shared Forms, created with null pointers on first use.
 */
#include "ui/forms.h"

namespace nettal {

Forms& forms()
{
    static Forms instance;
    return instance;
}

} // namespace nettal
