#include "ui/program_icon.h"

// Resources of a static library must be registered by name, outside any namespace.
static void InitProgramIconResources() { Q_INIT_RESOURCE(tray_icons); }

namespace nettal {

QIcon ProgramIcon()
{
    InitProgramIconResources();
    return QIcon(QStringLiteral(":/tray/nettal.svg"));
}

} // namespace nettal
