#pragma once

// The chart library's header uses Qt's keyword macros, which this project switches off; they
// are lent to it while it is read and taken back afterwards.
#include <QtGlobal>

#include <utility>

#define signals Q_SIGNALS
#define foreach(declaration, container) for (declaration : std::as_const(container))
#include <qcustomplot.h>
#undef foreach
#undef signals
