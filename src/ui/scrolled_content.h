#pragma once

#include <QScrollArea>

class QAbstractScrollArea;
class QBoxLayout;
class QString;

class QWidget;

namespace nettal {

// Puts a window's content that cannot shrink into a scroll area. The area asks for the whole
// content, so on a screen with room the window shows all of it without scroll bars; on a small
// screen the window is made smaller than its content and the area scrolls. A window keeps its
// buttons outside the area, where they stay in sight.
QScrollArea* ScrolledContent(QWidget* content, QWidget* window);

// Content of columns side by side that fold into one column, top to bottom, when the area is
// narrower than the columns together need.
QScrollArea* ScrolledColumns(QBoxLayout* columns, QWidget* window);

// Grows the area's window, within its screen, until the area shows its content without scrolling
// up and down (a status line that has just got longer).
void GrowForContent(QScrollArea* area);

// Names a scroll area and its parts (viewport, scroll bar containers) for a screen reader, which
// would otherwise find nameless fillers in it.
void NameScrollParts(QAbstractScrollArea* area, const QString& name);

} // namespace nettal
