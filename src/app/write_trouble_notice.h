#pragma once

// Tells the user of a write that fails while the program runs on: once in a balloon and in
// the main window's status while it lasts; the status clears when writing works again.

#include "store/write_trouble.h"

#include <QString>

#include <optional>

namespace nettal {

// The text for the trouble (balloon and status alike).
QString WriteTroubleText(const WriteTrouble& trouble);
// Shows or clears the notice in the tray balloon and the main window.
void ShowWriteTrouble(const std::optional<WriteTrouble>& trouble);
// Makes the store's write outcomes reach ShowWriteTrouble.
void InstallWriteTroubleNotice();

} // namespace nettal
