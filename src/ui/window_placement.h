#pragma once

class QCoreApplication;
class QSize;
class QWidget;

namespace nettal {

// Shows a dialog of the main window in front with the focus. A dialog that was hidden opens
// centred over its owner (over the owner's screen when the owner is hidden); one already open
// is only raised, where the user left it.
void ShowDialogOver(QWidget* dialog, QWidget* owner);

// Keeps a top-level window on the available area of its screen: a window larger than the
// area is made smaller (not below its minimum size), then moved inside, title bar first.
void FitToScreen(QWidget* window);

// Fits every top-level window of the program to its screen each time it is shown, message
// boxes and file dialogs included. Installed once; the filter belongs to the application.
void InstallScreenFit(QCoreApplication* application);

// The size a window first opens with: its content's size, grown to a comfortable share of its
// screen, and never larger than the screen's available area less the window frame.
QSize FirstSizeOnScreen(const QWidget* window, const QSize& content);

// Centres a window over its owner while the owner is shown, otherwise on the owner's screen
// (the primary screen without an owner), kept within the screen.
void CentreOver(QWidget* window, const QWidget* owner);

// Remembers the order in which the program's windows were active, for AskingWindow. Installed once; the
// filter belongs to the application.
void InstallAskingWindowMemory(QCoreApplication* application);

// The window a message box or file dialog belongs to: the program's active window; else the
// latest of its windows that were active and are still shown, not minimised (on Wayland the
// activation comes back some time after a dialog closes, and a box asked by a poll belongs
// over the window the user left); else none (a box from the tray with no window shown opens
// centred on the screen).
QWidget* AskingWindow();

// Whether one of the program's windows has the keyboard: a window or box raised while none
// has it is raised on the program's own initiative and must not take the keyboard.
bool OwnWindowActive();

// Shows a window the program opens on its own, not at the user's request: like
// ShowDialogOver while one of the program's windows is active, otherwise in front without
// taking the keyboard focus from the program the user works in, asking for attention (the
// urgency hint) instead.
void ShowUnasked(QWidget* window, QWidget* owner);

} // namespace nettal
