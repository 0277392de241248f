/*
 * Hands out the installed window interface, or a do-nothing default while none is set, so callers
 * need no null check; the pointer is not owned and must outlive its installation.
 */
#include "monitor/monitor_ui.h"

#include "monitor/remote_access_state.h"
#include "store/settings_record.h"
#include "store/store_state.h"

namespace nettal {

QString MonitorUi::TransferTickerFieldText() { return QString::number(store().Settings.TransferTickerValue); }

namespace {
struct InstalledUi {
    MonitorUi none;
    MonitorUi* current = nullptr;
};
InstalledUi& installed() { return remoteAccess().internals.get<InstalledUi>(); }
} // namespace

MonitorUi& monitorUi()
{
    InstalledUi& ui = installed();
    return ui.current ? *ui.current : ui.none;
}
void SetMonitorUi(MonitorUi* ui) { installed().current = ui; }

} // namespace nettal
