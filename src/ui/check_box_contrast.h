#pragma once

// Check boxes that stay visible in a dark theme. The style draws an unchecked box's frame a
// shade darker than the window, which on a dark window is all but invisible; under a dark
// palette the frame is drawn again in a colour taken from the palette that stands out from the
// window (3:1, as for any control's outline).

class QColor;
class QCoreApplication;
class QPalette;

namespace nettal {

// Whether a palette is dark: its window darker than the text on it.
bool IsDarkPalette(const QPalette& palette);

// The frame colour of a check box's indicator under a dark palette (its current colour group):
// the window's colour moved toward the window text until it has a contrast of 3:1 against the
// window, 2:1 for a disabled box, which stays dimmer.
QColor CheckBoxFrame(const QPalette& palette, bool enabled = true);

// Gives every check box of the application the style that draws that frame. Installed once;
// the filter and the style belong to the application.
void InstallCheckBoxContrast(QCoreApplication* application);

} // namespace nettal
