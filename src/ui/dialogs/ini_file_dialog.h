#pragma once

// The open dialog for a settings file to import into the history window.

#include <QString>

namespace nettal {

// Its full path, or the empty text on cancel; a dialog that fails is told in a message box.
QString ShowIniFileDialog();

} // namespace nettal
