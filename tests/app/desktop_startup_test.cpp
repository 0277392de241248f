// Starting on a desktop: minimised without a tray host, one box for a back end that cannot
// start, and one line instead of an abort when there is no display.

#include "app/command_line.h"
#include "app/mdl_startup.h"
#include "app/remote_access_setup.h"
#include "app/single_instance.h"
#include "monitor/backends/backend.h"
#include "support/recording_notification_area.h"
#include "support/scripted_backend.h"
#include "support/store_fixture.h"
#include "ui/forms.h"
#include "ui/main/frm_main.h"
#include "ui/main/mdl_gui.h"
#include "ui/tray/notification_area.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUuid>

#include <gtest/gtest.h>

namespace nettal {
namespace {

class DesktopStartUpTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        SetDefaultInstanceName(QUuid::createUuid().toString());
        InstallSettingsControlsHook();
        shell::SetNotificationArea(&area);
        SetBackendFactory([](const QString&, QString&) {
            auto backend = std::make_unique<test::ScriptedBackend>();
            backend->entryNames = {"Test ISP"};
            return backend;
        });
    }
    void TearDown() override
    {
        DestroyWindows();
        UnregisterApp();
        SetBackendFactory({});
        StoreFixture::TearDown();
    }
    test::RecordingNotificationArea area;
};

// Records the main window's state each time it is shown.
class ShowStates final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == forms().main)
            states.push_back(forms().main->windowState());
        return false;
    }
    std::vector<Qt::WindowStates> states;
};

// /min and StartUpMinimise close the window to the tray, or, with no tray host to bring it
// back from, minimise it: it never flashes up in its normal state first.
TEST_F(DesktopStartUpTest, MinimisedStartsHideToTheTrayOrMinimiseWithoutOne)
{
    struct Case {
        const char* how;
        const char* arguments;
        const char* ini;
        bool tray;
    } cases[] = {
        {"/min, no tray host", "/min", nullptr, false},
        {"StartUpMinimise, no tray host", "", "[Settings]\r\nStartUpMinimise=1\r\n", false},
        {"/min with a tray host", "/min", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.ini)
            writeIni(c.ini);
        area.trayAvailable = c.tray;
        SetCommandLineText(QString::fromLatin1(c.arguments));
        ShowStates shows;
        // The main window is made by Main(); watch every window shown from then on.
        qApp->installEventFilter(&shows);
        Main();
        qApp->removeEventFilter(&shows);
        ASSERT_NE(forms().main, nullptr);
        frmMain* main = forms().main;
        if (c.tray) {
            EXPECT_FALSE(main->isVisible());
        } else {
            EXPECT_TRUE(main->isVisible());
            EXPECT_TRUE(main->isMinimized());
        }
        for (const Qt::WindowStates state : shows.states)
            EXPECT_TRUE(state & Qt::WindowMinimized) << "a window was shown normally";
        main->Unload(UnloadMode::SystemRequest);
        DestroyWindows();
        UnregisterApp();
        QFile::remove(iniPath());
        boxes.clear();
    }
}

// The box that names why the back end could not start is the only one: no error 711 and no
// initialisation summary follow it, and the program runs on with no entries.
TEST_F(DesktopStartUpTest, ABackEndThatCannotStartIsReportedOnce)
{
    writeIni("[Settings]\r\nIsLocked=0\r\n");
    SetBackendFactory([](const QString&, QString& error) -> std::unique_ptr<RemoteAccessBackend> {
        error = QStringLiteral("NetworkManager does not run");
        return nullptr;
    });
    Main();
    ASSERT_NE(forms().main, nullptr);
    EXPECT_FALSE(forms().main->isUnloaded());
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.shown.back().text().toStdString();
    EXPECT_EQ(boxes.shown[0].lines,
              (QStringList{QStringLiteral("Error: The remote-access service could not be started."),
                           QStringLiteral("NetworkManager does not run")}));
    EXPECT_EQ(forms().main->cboConnections->count(), 0);
    forms().main->Unload(UnloadMode::SystemRequest);
}

// Without a display an argument that needs a window ends with one line and status 1, for a
// missing display and for one that cannot be reached alike.
TEST(DesktopStartUpProcess, WithoutADisplayOneLineAndAFailureStatus)
{
    struct Case {
        const char* display;
        const char* said;
    } cases[] = {
        {nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {":64999", "could not connect to display :64999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "no display");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        QProcess nettal;
        nettal.setProcessEnvironment(env);
        nettal.start(QStringLiteral(NETTAL_BINARY), {QStringLiteral("/min")});
        ASSERT_TRUE(nettal.waitForFinished(20000));
        EXPECT_EQ(nettal.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(nettal.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(nettal.readAllStandardError());
        EXPECT_EQ(said,
                  QStringLiteral("nettal: no display to open the window on: ") + QLatin1String(c.said)
                      + QLatin1Char('\n'));
        EXPECT_TRUE(nettal.readAllStandardOutput().isEmpty());
    }
}

} // namespace
} // namespace nettal
