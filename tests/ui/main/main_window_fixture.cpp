/*
 * Builds the windows that the main window tests drive and takes them down again. SetUp prepares
 * the store, the notification area and the back end before it creates the windows, then enters
 * each in forms(), the table through which they are found. TearDown goes the other way round. In
 * between, a test adds connections to the table that SetUp has emptied.
 */
#include "main_window_fixture.h"

#include "monitor/ras_layer.h"
#include "monitor/remote_access_state.h"
#include "ui/forms.h"
#include "ui/history/history_window.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/statistics/statistics_window.h"
#include "ui/tray/sys_tray.h"

#include <cstring>

namespace nettal::test {

void MainWindowFixture::SetUp()
{
    StoreFixture::SetUp();
    // The connections a case adds are the whole table.
    remoteAccess().RasConnections.clear();
    shell::SetNotificationArea(&area);
    backend = &InstallScriptedBackend();
    backend->dialHandle = 7;
    backend->dialConnects = true;

    main = std::make_unique<frmMain>();
    options = std::make_unique<frmOptions>();
    history = std::make_unique<frmHistory>();
    statistics = std::make_unique<frmStatistics>();
    tray = std::make_unique<frmSysTray>();
    Forms& f = forms();
    f.main = main.get();
    f.options = options.get();
    f.history = history.get();
    f.statistics = statistics.get();
    f.sysTray = tray.get();
}

void MainWindowFixture::TearDown()
{
    // Emptied before the windows go, so that nothing can reach a destroyed window through the
    // table.
    forms() = Forms{};
    tray.reset();
    statistics.reset();
    history.reset();
    options.reset();
    main.reset();
    StoreFixture::TearDown();
}

void MainWindowFixture::addConnection(const char* entry, const char* deviceType, const char* deviceName)
{
    ras::RASCONNA record{};
    record.dwSize = sizeof record;
    // Handles count from 1 in the order of adding, so the first connection gets 1 and none gets 0.
    record.hrasconn = static_cast<ras::HRASCONN>(remoteAccess().RasConnections.size() + 1);
    // One character less than the field holds is copied. The record starts zeroed, so a longer
    // name is cut and still ends in a null.
    std::strncpy(record.szEntryName, entry, sizeof record.szEntryName - 1);
    std::strncpy(record.szDeviceType, deviceType, sizeof record.szDeviceType - 1);
    std::strncpy(record.szDeviceName, deviceName, sizeof record.szDeviceName - 1);
    remoteAccess().RasConnections.push_back(record);
}

} // namespace nettal::test
