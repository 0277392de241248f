#pragma once

#include "platform/file_dialogs.h"

class QFileDialog;
class QWidget;

namespace nettal {

// The open and save dialogs as QFileDialog, children of the window that asked (the request's
// owner, else AskingWindow()), centred over it, or on the screen without one. Outside tests
// the desktop's own dialog is used where Qt offers one.
class QtFileDialogs final : public FileDialogs {
public:
    FileDialogAnswer show(const FileDialogRequest& request) override;
    // Cancels the open dialog; from now on every dialog is answered with a cancel at once
    // (a system quit must not wait for the user).
    void dismissAll();

private:
    bool dismissing_ = false;
    QFileDialog* open_ = nullptr;
};

// The Qt name filter of one file-type entry: "INI files *.ini (*.ini)". "*.*" and an entry
// without patterns mean every file, names without a dot included.
QString QtNameFilter(const FileTypeFilter& filter);

// Sets up the dialog from the request: mode, options, filters, folder and proposed name.
void PrepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

// Gives a file dialog its first size: room for the columns of the detailed view, within
// the screen.
void SizeFileDialog(QWidget* dialog);

// Moves a top-level window, keeping its size, to the centre of the screen it is on.
void CentreOnScreen(QWidget* window);

} // namespace nettal
