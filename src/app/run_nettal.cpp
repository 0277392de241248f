#include "app/run_nettal.h"

#include "app/app_identity.h"
#include "app/app_monitor_ui.h"
#include "app/app_state.h"
#include "app/command_line.h"
#include "app/command_line_tool.h"
#include "app/lifecycle.h"
#include "app/platform_start.h"
#include "app/qt_message_boxes.h"
#include "platform/session_bus_connect.h"
#include "app/single_instance.h"
#include "app/status_on_the_bus.h"
#include "app/status_service.h"
#include "app/system_quit.h"
#include "app/translations.h"
#include "monitor/remote_access_state.h"
#include "platform/beeper.h"
#include "platform/platform.h"
#include "store/store_state.h"
#include "ui/dialogs/qt/qt_file_dialogs.h"
#include "ui/forms.h"
#include "ui/main/main_gui.h"
#include "ui/main/main_window.h"
#include "ui/check_box_contrast.h"
#include "ui/tool_tip_wrap.h"
#include "ui/tray/sys_tray.h"
#include "ui/ui_state.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QTimer>
#include <QEvent>

#include <cstdio>

namespace nettal {

namespace {

class QtBeeper final : public Beeper {
public:
    void beep() override { QApplication::beep(); }
};

} // namespace

int RunNettal(int argc, char** argv, MessageBoxes* answeringBoxes, const QString& instanceName)
{
    // The state of each layer for this run, handed down through its current instance.
    PlatformState platformLayer;
    StoreState storeLayer;
    RemoteAccessState monitorLayer;
    AppState appLayer;
    if (!instanceName.isEmpty())
        SetDefaultInstanceName(instanceName);
    // Answered before the GUI starts, so it works without a display; Qt's core alone
    // carries the translation.
    if (InformationRequest(argc, argv)) {
        const QCoreApplication core(argc, argv);
        InstallTranslations(UserUiLanguages());
        const auto information = InformationRequest(argc, argv);
        RemoveTranslations();
        std::fputs(information->toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (const auto tool = RunCommandLineTool(argc, argv))
        return *tool;
    PlatformStartWatch platformStart;
    QApplication app(argc, argv);
    platformStart.started();
    // The windows' state goes before the application object does.
    UiState uiLayer;
    InstallTranslations(UserUiLanguages());
    ConfigureApplicationIdentity();
    // The program lives on in the tray when its windows are hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallScreenFit(&app);
    InstallAskingWindowMemory(&app);
    InstallToolTipWrap(&app);
    InstallCheckBoxContrast(&app);

    installCorePlatform();
    QtMessageBoxes boxes;
    QtFileDialogs fileDialogs;
    QtBeeper beeper;
    platform().messageBoxes = answeringBoxes ? answeringBoxes : &boxes;
    platform().fileDialogs = &fileDialogs;
    platform().beeper = &beeper;
    AppMonitorUi monitorUiAdapter;
    SetMonitorUi(&monitorUiAdapter);
    InstallSettingsControlsHook();

    SetCommandLineText(CommandLineFromArgv(argc, argv));
    InstallSystemQuitHandlers(&app, [&boxes, &fileDialogs] {
        boxes.dismissAll();
        fileDialogs.dismissAll();
        OnSystemQuitRequest();
    });

    Main();
    int code = 0;
    StatusService status;
    if (!EndWithoutSaving() && forms().main && !forms().main->isUnloaded()) {
        OfferStatusOnTheBus(status);
        code = QApplication::exec();
    }
    InstallStatusService(nullptr);
    DestroyWindows();
    SetMonitorUi(nullptr);
    UnregisterApp();
    platform().messageBoxes = nullptr;
    platform().fileDialogs = nullptr;
    RemoveTranslations();
    // Everything is saved: a connect to a stopped bus must not keep the program from ending.
    EndNowIfBusHangs(code);
    return code;
}

} // namespace nettal
