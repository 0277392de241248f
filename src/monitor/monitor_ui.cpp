/*
 * Keeps a non-owning pointer to the current MonitorUi, so an installed object must stay alive
 * until another replaces it.
 */
#include "monitor/monitor_ui.h"

#include "store/settings_record.h"

namespace nettal {

QString MonitorUi::TransferTickerFieldText() { return QString::number(Settings.TransferTickerValue); }

namespace {
MonitorUi defaultUi;
MonitorUi* current = &defaultUi;
} // namespace

MonitorUi& monitorUi() { return *current; }
void SetMonitorUi(MonitorUi* ui) { current = ui ? ui : &defaultUi; }

} // namespace nettal
