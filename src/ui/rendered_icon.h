#pragma once

#include <QIcon>
#include <QString>

namespace nettal {

// One of the program's pictures ("nettal", "nettal-online", "nettal-offline") as PNGs rendered
// at build time, one for each size a tray or window manager asks for. Plain pixmaps: no icon
// engine or image-format plug-in is loaded for them.
QIcon RenderedIcon(const QString& name);

} // namespace nettal
