#include "ui/main/main_gui.h"

#include "core/error_report.h"
#include "core/text_tools.h"
#include "core/texts.h"
#include "monitor/backends/backend.h"
#include "monitor/ras_layer.h"
#include "monitor/remote_access_state.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "ui/forms.h"
#include "ui/main/choice_lists.h"
#include "ui/main/main_window.h"
#include "ui/main/widget_setters.h"
#include "ui/statistics/statistics_model.h"
#include "ui/tray/notification_area.h"
#include "ui/tray/sys_tray.h"
#include "ui/ui_state.h"
#include "ui/windows_on_first_use.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>

namespace nettal {

namespace {

// The active connection's tool tip as the main window sets it, before the back end's details.
QString ActiveConnectionToolTip() { return MainText::tr("This shows the currently active connection (if any)"); }

constexpr int TrayMonitoring = 1;
constexpr int TrayConnect = 3;
constexpr int TrayDisconnect = 4;

void EnableTrayEntry(frmSysTray* tray, int index, bool enabled)
{
    if (tray)
        SetEnabledIfChanged(tray->mnuPopUpEntry(index), enabled);
}

// The connection record the window shows, so that a hidden window is not written with the same
// connection again at every poll: its texts would be made for no one.
struct ShownConnection {
    ras::RASCONNA shownConnection{};
    bool connectionShown = false;
};
ShownConnection& shown() { return UiState::current().internals.get<ShownConnection>(); }

template <std::size_t N>
QString FieldText(const char (&field)[N])
{
    return StripNull(QByteArray(field, static_cast<qsizetype>(N)));
}

} // namespace

void UpdateGUI()
{
    Guarded("UpdateGUI", [&] {
        frmMain* main = RequireForm(forms().main);
        frmSysTray* tray = forms().sysTray;
        if (store().MonitorState.ConnectionActive) {
            UpdateValuesInGUI(true, true, false);
            SetLabelColour(main->lblActiveConnection, ColourDarkRed);
            EnableTrayEntry(tray, TrayConnect, false);
            if (store().MonitorState.MonitoringActive && tray) {
                EnableTrayEntry(tray, TrayDisconnect, true);
                tray->ToggleSysTray(TrayIcon::Online, TrayMessage::ActiveConnection);
            }
        } else {
            UpdateValuesInGUI(true, true, true);
            SetLabelColour(main->lblActiveConnection, ColourBlack);
            SetTextIfChanged(main->txtActiveConnection, QString());
            const QString tip = ActiveConnectionToolTip();
            if (main->txtActiveConnection->toolTip() != tip)
                main->txtActiveConnection->setToolTip(tip);
            shown().connectionShown = false;
            EnableTrayEntry(tray, TrayDisconnect, false);
            if (store().MonitorState.MonitoringActive && tray) {
                EnableTrayEntry(tray, TrayConnect, true);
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
            SetTextIfChanged(main->lblMonitoring, MainText::tr("Monitoring: active"));
            SetLabelColour(main->lblMonitoring, ColourBlack);
            SetTextIfChanged(main->cmdMonitor, MainText::tr("Stop &Monitoring"));
            if (tray)
                SetTextIfChanged(tray->mnuPopUpEntry(TrayMonitoring), TrayText::tr("Stop &Monitoring"));
            // Told before the first poll, so the first poll's question does not cover it.
            if (RemoteAccessBackend* backend = GetRemoteAccessBackend();
                backend && !store().MonitorState.MonitoringActive) {
                QStringList lines;
                for (const std::string& line : backend->takeStartNotice())
                    lines << QString::fromStdString(line);
                if (!lines.isEmpty())
                    platform().messageBoxes->show(lines, MsgButtons::Ok, MsgIcon::Exclamation);
            }
            if (!main->timUpdateStats->isActive())
                main->timUpdateStats->start();
            store().MonitorState.MonitoringActive = true;
            return;
        }
        if (store().MonitorState.ConnectionActive) {
            const MsgAnswer answer = platform().messageBoxes->show(
                {MainText::tr("Warning: An active connection has been detected."),
                 MainText::tr("If monitoring is stopped the transfer of this connection"),
                 MainText::tr("will no longer be recorded."), MainText::tr("Press OK to stop monitoring now.")},
                MsgButtons::OkCancel, MsgIcon::Exclamation);
            if (answer != MsgAnswer::Ok)
                return;
        }
        main->timUpdateStats->stop();
        SetTextIfChanged(main->lblMonitoring, MainText::tr("Monitoring: inactive"));
        SetLabelColour(main->lblMonitoring, ColourDarkRed);
        SetTextIfChanged(main->cmdMonitor, MainText::tr("Start &Monitoring"));
        if (tray) {
            SetTextIfChanged(tray->mnuPopUpEntry(TrayMonitoring), TrayText::tr("Start &Monitoring"));
            EnableTrayEntry(tray, TrayConnect, false);
            EnableTrayEntry(tray, TrayDisconnect, false);
            tray->ToggleSysTray(TrayIcon::Standard, TrayMessage::NotMonitoring);
        }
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
            if (window == forms().main && !shell::notificationArea().SystemTrayAvailable())
                window->showMinimized();
            else
                window->hide();
            return;
        }
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->raise();
        window->activateWindow();
    });
}

void SetActiveConnection(std::int32_t index)
{
    Guarded("SetActiveConnection", [&] {
        if (index < 0 || static_cast<std::size_t>(index) >= remoteAccess().RasConnections.size())
            raiseSubscript();
        frmMain* main = RequireForm(forms().main);
        const ras::RASCONNA& connection = remoteAccess().RasConnections[static_cast<std::size_t>(index)];
        if (main->HoldsValuesBack() && shown().connectionShown
            && std::memcmp(&connection, &shown().shownConnection, sizeof connection) == 0)
            return;
        shown().shownConnection = connection;
        shown().connectionShown = true;
        const QString deviceType = FieldText(connection.szDeviceType);
        const QString entryName = FieldText(connection.szEntryName);
        const QString deviceName = FieldText(connection.szDeviceName);
        SetTextIfChanged(main->txtActiveConnection,
                         deviceType + QStringLiteral(": ") + entryName + QStringLiteral(" - ") + deviceName);
        // What the back end knows beyond the record (NetworkManager: whether it is metered).
        QString toolTip = ActiveConnectionToolTip();
        if (RemoteAccessBackend* backend = GetRemoteAccessBackend())
            if (const std::string details = backend->connectionDetails(connection.hrasconn); !details.empty())
                toolTip += QLatin1Char('\n') + QString::fromStdString(details);
        if (main->txtActiveConnection->toolTip() != toolTip)
            main->txtActiveConnection->setToolTip(toolTip);
        if (main->SelectedActiveConnection == connection.hrasconn && main->SelectedActiveEntry == entryName)
            return;
        const std::int16_t found = ElementIsInComboBox(main->cboConnections, entryName);
        if (found < 0)
            return; // not listed (yet): selected once the list has it
        if (main->cboConnections->currentIndex() != found)
            main->cboConnections->setCurrentIndex(found);
        main->SelectedActiveConnection = connection.hrasconn;
        main->SelectedActiveEntry = entryName;
    });
}

} // namespace nettal
