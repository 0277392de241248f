#pragma once

#include <QString>

namespace nettal {

// A caption as a screen reader says it: without the marker of its access key ("&&" stays one '&').
QString SpokenCaption(QString caption);

} // namespace nettal
