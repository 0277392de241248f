#include "app/status_on_the_bus.h"

#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/tray/sys_tray.h"

#include <QTimer>

namespace nettal {

// The state on the session bus follows every poll; a switch of monitoring by the user also
// changes it between polls.
void OfferStatusOnTheBus(StatusService& status)
{
    InstallStatusService(&status);
    QObject::connect(&status, &StatusService::notice, forms().main, [](const QString& text) {
        forms().main->ShowBusNotice(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    });
    status.offer();
    auto later = [&status] { QTimer::singleShot(0, &status, [&status] { status.refresh(); }); };
    QObject::connect(forms().main, &frmMain::monitoringToggled, &status, later);
    if (forms().sysTray)
        QObject::connect(forms().sysTray, &frmSysTray::monitoringToggled, &status, later);
}

} // namespace nettal
