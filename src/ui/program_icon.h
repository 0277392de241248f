#pragma once

#include <QIcon>

namespace nettal {

// The program's icon: the tray's general picture, used for every window and the launcher.
QIcon ProgramIcon();

} // namespace nettal
