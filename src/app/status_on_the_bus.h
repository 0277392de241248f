#pragma once

// The running program on the session bus: the status service offered, told of every switch of
// monitoring, and what keeps it off the bus shown in the main window's status line.

#include "app/status_service.h"

namespace nettal {

// After the main window (and the tray) exist; the service lives until the event loop ends.
void OfferStatusOnTheBus(StatusService& status);

} // namespace nettal
