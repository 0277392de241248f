/*
 * Builds a new QIcon from the "nettal" pictures on each call.
 */
#include "ui/program_icon.h"

#include "ui/rendered_icon.h"

namespace nettal {

QIcon ProgramIcon() { return RenderedIcon(QStringLiteral("nettal")); }

} // namespace nettal
