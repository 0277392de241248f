/*
 * Passes the store's write failures on to the user interface: a failure sets the main window's
 * status and raises a balloon, while an empty value only clears the status.
 */
#include "app/write_trouble_notice.h"

#include "core/texts.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/tray/sys_tray.h"

namespace nettal {

QString WriteTroubleText(const WriteTrouble& trouble)
{
    // The two-argument arg fills both places in one pass, so a %2 within the file name stays as it
    // is.
    return TrayText::tr("Nettal cannot write %1 (%2). The totals are kept in memory meanwhile and saved at Quit.")
        .arg(trouble.file, trouble.reason);
}

void ShowWriteTrouble(const std::optional<WriteTrouble>& trouble)
{
    Forms& f = forms();
    if (f.main)
        f.main->ShowWriteTrouble(trouble ? std::optional<QString>(WriteTroubleText(*trouble)) : std::nullopt);
    if (trouble && f.sysTray)
        f.sysTray->ShowBalloonTip(WriteTroubleText(*trouble), TrayText::tr("Nettal - cannot write"),
                                  BalloonIcon::Warning, 15000);
}

void InstallWriteTroubleNotice()
{
    // The listener goes in before the current trouble is read, so a failure between the two steps
    // is not lost.
    SetWriteTroubleListener(ShowWriteTrouble);
    // A write that failed while the program started (the journal's first) is told now.
    if (const std::optional<WriteTrouble> trouble = CurrentWriteTrouble())
        ShowWriteTrouble(trouble);
}

} // namespace nettal
