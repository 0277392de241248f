/*
 * Carries the monitoring state from the store to the main window, the tray and the poll timer.
 * ToggleMonitoringActive changes that state, UpdateGUI displays it, and SetActiveConnection writes
 * the texts of one connection record. The last two share a remembered record: SetActiveConnection
 * uses it to spare a hidden window repeated work, and UpdateGUI invalidates it once no connection
 * is active. The main window is required throughout, while the tray may be absent and is tested
 * before each use.
 */
#include "ui/main/main_gui.h"

#include "core/error_report.h"
#include "core/text_tools.h"
#include "core/texts.h"
#include "monitor/backends/backend.h"
#include "monitor/ras_layer.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "ui/forms.h"
#include "ui/main/choice_lists.h"
#include "ui/main/main_window.h"
#include "ui/statistics/statistics_model.h"
#include "ui/tray/sys_tray.h"
#include "ui/tray/notification_area.h"
#include "ui/ui_state.h"
#include "ui/windows_on_first_use.h"
#include "monitor/remote_access_state.h"
#include "store/store_state.h"

#include <cstring>
#include <vector>

namespace nettal {

namespace {

// The connection record the window shows, so that a hidden window is not written with the same
// connection again at every poll: its texts would be made for no one.
struct ShownConnection {
    // Holds a real record only while connectionShown is true; before that it is merely zeroed and
    // must not be compared.
    ras::RASCONNA shownConnection{};
    bool connectionShown = false;
};
// Kept with the current UiState instead of in a static variable, so the remembered record belongs
// to that state.
ShownConnection& shown() { return UiState::current().internals.get<ShownConnection>(); }

template <std::size_t N>
QString FieldText(const char (&field)[N])
{
    // The length comes from the array type, so the whole field is handed over and a name that
    // fills it without a terminator is not read past its end.
    return StripNull(QByteArray(field, static_cast<qsizetype>(N)));
}

} // namespace

void UpdateGUI()
{
    // The connection decides which figures and which half of the tray menu apply. The icon and the
    // entry that becomes available are set only while monitoring is on, so the "not monitoring"
    // icon set by ToggleMonitoringActive is not overwritten.
    Guarded("UpdateGUI", [&] {
        frmMain* main = RequireForm(forms().main);
        frmSysTray* tray = forms().sysTray;
        if (store().MonitorState.ConnectionActive) {
            UpdateValuesInGUI(true, true, false);
            main->ShowConnectionActive(true);
            if (tray)
                tray->EnableConnect(false);
            if (store().MonitorState.MonitoringActive && tray) {
                tray->EnableDisconnect(true);
                tray->ToggleSysTray(TrayIcon::Online, TrayMessage::ActiveConnection);
            }
        } else {
            // With all three flags set the totals are still written, but clear outranks current,
            // so the fields of the current connection go to zero.
            UpdateValuesInGUI(true, true, true);
            main->ShowConnectionActive(false);
            // Forgets the record, so the next connection is written even if its record equals the
            // last one byte for byte.
            shown().connectionShown = false;
            if (tray)
                tray->EnableDisconnect(false);
            if (store().MonitorState.MonitoringActive && tray) {
                tray->EnableConnect(true);
                tray->ToggleSysTray(TrayIcon::Offline, TrayMessage::NoActiveConnection);
            }
        }
        StatisticsModel& statistics = StatisticsFigures();
        if (statistics.enabled(StatisticsModel::Section::InternetState))
            statistics.obtainInternetState();
    });
}

void ToggleMonitoringActive(bool switchOn)
{
    Guarded("ToggleMonitoringActive", [&] {
        frmMain* main = RequireForm(forms().main);
        frmSysTray* tray = forms().sysTray;
        if (switchOn) {
            // The window and the tray show monitoring before the notice box opens, so they already
            // agree with the user's choice while the box waits for an answer.
            main->ShowMonitoring(true);
            if (tray)
                tray->ShowMonitoring(true);
            // Told before the first poll, so the first poll's question does not cover it.
            if (RemoteAccessBackend* backend = GetRemoteAccessBackend();
                backend && !store().MonitorState.MonitoringActive) {
                QStringList lines;
                for (const std::string& line : backend->takeStartNotice())
                    lines << QString::fromStdString(line);
                if (!lines.isEmpty())
                    platform().messageBoxes->show(lines, MsgButtons::Ok, MsgIcon::Exclamation);
            }
            main->StartPolling();
            // Set last, because the test for the start notice above needs the old value: switching
            // on what is already on must not ask for the notice again.
            store().MonitorState.MonitoringActive = true;
            return;
        }
        // The question comes before anything is changed, so an answer other than OK can simply
        // return and leave timer, window, tray and store as they were.
        if (store().MonitorState.ConnectionActive) {
            const MsgAnswer answer = platform().messageBoxes->show(
                {MainText::tr("Warning: An active connection has been detected."),
                 MainText::tr("If monitoring is stopped the transfer of this connection"),
                 MainText::tr("will no longer be recorded."), MainText::tr("Press OK to stop monitoring now.")},
                MsgButtons::OkCancel, MsgIcon::Exclamation);
            if (answer != MsgAnswer::Ok)
                return;
        }
        // The timer stops first, so no further tick is due while the displays and flags are being
        // reset.
        main->StopPolling();
        main->ShowMonitoring(false);
        if (tray) {
            tray->ShowMonitoring(false);
            tray->EnableConnect(false);
            tray->EnableDisconnect(false);
            tray->ToggleSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring);
        }
        // Both flags are cleared together. A later UpdateGUI then takes the branch without a
        // connection and, finding monitoring off, leaves the tray's icon and its connect entry
        // alone.
        store().MonitorState.MonitoringActive = false;
        store().MonitorState.ConnectionActive = false;
    });
}

void ToggleFormVisibility(QWidget* window, bool visible)
{
    Guarded("ToggleFormVisibility", [&] {
        RequireForm(window);
        if (!visible) {
            // Without a tray host a hidden main window could never be brought back: the
            // task bar keeps a minimised one within reach.
            if (window == forms().main && !shell::notificationArea().SystemTrayAvailable()) {
                // Sized before it is first mapped: Qt's X11 platform maps a window that is
                // resized on the way in in its normal state, minimised or not. Its first size
                // proper comes when it is shown again.
                if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) {
                    // adjustSize marks the window as resized by the program. Taking the mark off
                    // again lets Qt work out the first size afresh when the window is next shown
                    // normally.
                    window->adjustSize();
                    window->setAttribute(Qt::WA_Resized, false);
                }
                window->showMinimized();
            } else
                window->hide();
            return;
        }
        // show() on a minimised window would leave it minimised; showNormal also ends that state.
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        // Needed for a window that is already visible but covered by others, where showing it
        // again changes nothing.
        window->raise();
        window->activateWindow();
    });
}

void SetActiveConnection(std::int32_t index)
{
    Guarded("SetActiveConnection", [&] {
        // With three connections the positions 0 to 2 pass. The sign is tested before the cast,
        // which would turn a negative number into a huge one.
        if (index < 0 || static_cast<std::size_t>(index) >= remoteAccess().RasConnections.size())
            raiseSubscript();
        frmMain* main = RequireForm(forms().main);
        const ras::RASCONNA& connection = remoteAccess().RasConnections[static_cast<std::size_t>(index)];
        // Only a window that holds its values back may skip the work; a visible one is written at
        // each call. The comparison covers every byte of the record, so a difference in unused
        // bytes costs no more than one needless writing.
        if (main->HoldsValuesBack() && shown().connectionShown
            && std::memcmp(&connection, &shown().shownConnection, sizeof connection) == 0)
            return;
        shown().shownConnection = connection;
        shown().connectionShown = true;
        const QString deviceType = FieldText(connection.szDeviceType);
        const QString entryName = FieldText(connection.szEntryName);
        const QString deviceName = FieldText(connection.szDeviceName);
        // What the back end knows beyond the record (NetworkManager: whether it is metered).
        std::string details;
        // Without a back end the details stay empty and the connection is shown all the same.
        if (RemoteAccessBackend* backend = GetRemoteAccessBackend())
            details = backend->connectionDetails(connection.hrasconn);
        // Type "modem", entry "Office" and device "ttyS0" give "modem: Office - ttyS0".
        main->ShowActiveConnection(deviceType + QStringLiteral(": ") + entryName + QStringLiteral(" - ") + deviceName,
                                   QString::fromStdString(details));
        // Collects the handles of all listed connections, the shown one included, so that the
        // window can tell which are up as well as which one is active.
        std::vector<std::uint32_t> connectionsUp;
        for (const ras::RASCONNA& listed : remoteAccess().RasConnections)
            connectionsUp.push_back(listed.hrasconn);
        main->SelectActiveEntry(connection.hrasconn, entryName, connectionsUp);
    });
}

} // namespace nettal
