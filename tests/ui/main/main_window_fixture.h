#pragma once

#include "support/ui/recording_notification_area.h"
#include "support/monitor/scripted_backend.h"
#include "support/store/store_fixture.h"
#include "support/ui/window_controls.h"

#include "ui/history/history_window.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/statistics/statistics_window.h"
#include "ui/tray/sys_tray.h"

#include <QComboBox>
#include <QTimer>

#include <memory>

namespace nettal::test {

// All windows the main window talks to, created offscreen, with a recording notification
// area and a scripted back end whose dials connect.
class MainWindowFixture : public StoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts a connection record into the table of active connections.
    void addConnection(const char* entry, const char* deviceType, const char* deviceName);
    // The answer to the next message box.
    void answer(MsgAnswer a) { boxes.answerNext(a); }
    // The main window's list of connections and its poll timer.
    QComboBox* connectionList() const { return ControlOf<QComboBox>(main, "cboConnections"); }
    QTimer* pollTimer() const { return ControlOf<QTimer>(main, "timUpdateStats"); }

    RecordingNotificationArea area;
    ScriptedBackend* backend = nullptr;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmOptions> options;
    std::unique_ptr<frmHistory> history;
    std::unique_ptr<frmStatistics> statistics;
    std::unique_ptr<frmSysTray> tray;
};

} // namespace nettal::test
