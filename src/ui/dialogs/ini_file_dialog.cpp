/*
 * Lets the user pick one settings file, starting in the program's folder, and tells a choice, a
 * cancel and a failure apart by the dialog's error number.
 */
#include "ui/dialogs/ini_file_dialog.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "platform/program_folder.h"
#include "ui/dialogs/file_dialog.h"

namespace nettal {

QString ShowIniFileDialog()
{
    // Lives outside the guarded call so that there is a text to return however that call ends; it
    // stays empty unless a file was chosen.
    QString chosen;
    Guarded("ShowIniFileDialog", [&] {
        clsFileDialog dialog;
        dialog.Flag_Explorer = true;
        dialog.Flag_NoChangeDir = true;
        dialog.Flag_ReadOnly = true;
        dialog.Flag_FileMustExist = true;
        dialog.Flag_HideReadOnly = true;
        dialog.setFilter(StoreText::tr("INI files *.ini|*.ini|All files *.*|*.*"));
        dialog.setDialogTitle(StoreText::tr("Import history..."));
        dialog.setInitDir(platform().programFolder->path());
        dialog.ShowOpen();
        const std::int32_t number = dialog.DialogError().Number;
        // A cancel has a number of its own and passes in silence; other non-zero numbers bring up
        // the message box.
        if (number == 0)
            chosen = dialog.FileName();
        else if (number != dialog.CancelError())
            if (MessageBoxes* boxes = platform().messageBoxes)
                boxes->show({StoreText::tr("Assertion failure in function \"ShowIniFileDialog\".")}, MsgButtons::Ok,
                            MsgIcon::Exclamation);
    });
    return chosen;
}

} // namespace nettal
