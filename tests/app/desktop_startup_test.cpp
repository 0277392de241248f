// Starting on a desktop: minimised without a tray host, one box for a back end that cannot
// start, and one line instead of an abort when there is no display.

#include "app/command_line.h"
#include "app/lifecycle.h"
#include "app/qt_message_boxes.h"
#include "app/remote_access_setup.h"
#include "app/single_instance.h"
#include "monitor/backends/backend.h"
#include "support/ui/recording_notification_area.h"
#include "support/monitor/scripted_backend.h"
#include "support/store/store_fixture.h"
#include "support/ui/window_controls.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/main_gui.h"
#include "ui/history/history_window.h"
#include "ui/options/options_dialog.h"
#include "ui/statistics/statistics_window.h"
#include "ui/warning/warning_window.h"
#include "ui/window_placement.h"
#include "ui/tray/notification_area.h"

#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QTest>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUuid>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;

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
    EXPECT_EQ(ControlOf<QComboBox>(forms().main, "cboConnections")->count(), 0);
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

// A screen reader hears each top-level window as a frame or a dialog, by its caption.
TEST_F(DesktopStartUpTest, EveryWindowIsAnnouncedAsAFrameOrADialog)
{
    frmMain main;
    const struct {
        QWidget* window;
        QAccessible::Role role;
    } windows[] = {
        {&main, QAccessible::Window},
        {new frmHistory(&main), QAccessible::Window},
        {new frmOptions(&main), QAccessible::Dialog},
        {new frmStatistics(&main), QAccessible::Dialog},
        {new frmWarning(&main), QAccessible::Dialog},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window->windowTitle().toStdString());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w.window);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), w.role);
        EXPECT_EQ(face->text(QAccessible::Name), w.window->windowTitle());
    }
}

// A box is a child of the window that asked and opens over it; with no window of the program
// active (a box from the tray) it has no owner and opens at the centre of the screen.
TEST(MessageBoxOwner, ABoxOpensOverTheWindowThatAskedOrAtTheScreenCentre)
{
    InstallAskingWindowMemory(qApp);
    QWidget asking;
    asking.resize(500, 300);
    asking.move(40, 30);
    asking.show();
    asking.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&asking));
    const auto centreOffset = [](const QWidget& box, const QPoint& centre) {
        return (box.frameGeometry().center() - centre).manhattanLength();
    };
    {
        const std::unique_ptr<QMessageBox> box =
            CreateMessageBox({QStringLiteral("Over its window")}, MsgButtons::Ok, MsgIcon::Information);
        EXPECT_EQ(box->parentWidget(), &asking);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        EXPECT_LE(centreOffset(*box, asking.frameGeometry().center()), 4);
    }
    // The user went to another program (or, on Wayland, the activation has not come back yet
    // after a dialog closed): the box still belongs over the window that was active last.
    QApplication::setActiveWindow(nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), nullptr);
    {
        const std::unique_ptr<QMessageBox> box =
            CreateMessageBox({QStringLiteral("From a poll")}, MsgButtons::YesNo, MsgIcon::Question);
        EXPECT_EQ(box->parentWidget(), &asking);
    }
    asking.hide();
    QTRY_COMPARE(QApplication::activeWindow(), nullptr);
    const std::unique_ptr<QMessageBox> box =
        CreateMessageBox({QStringLiteral("From the tray")}, MsgButtons::YesNo, MsgIcon::Question);
    EXPECT_EQ(box->parentWidget(), nullptr);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    EXPECT_LE(centreOffset(*box, box->screen()->availableGeometry().center()), 4);
}

// A box asked while the program runs and no window of it is active (a poll, a timer) shows
// without taking the keyboard and without being modal, as X11 activates every modal window; the
// program's other windows take no input until it is answered, and its own buttons answer it. A
// box of the start, before the event loop runs, is modal and takes the keyboard as before.
TEST(UnaskedMessageBox, WaitsWithoutTheKeyboardAndKeepsTheInputToItself)
{
    QWidget other;
    auto* stop = new QPushButton(QStringLiteral("Stop"), &other);
    int stops = 0;
    QObject::connect(stop, &QPushButton::clicked, [&] { ++stops; });
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), nullptr);

    const auto shownBox = [] {
        QMessageBox* box = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QMessageBox*>(window); found && found->isVisible())
                box = found;
        return box;
    };
    QtMessageBoxes boxes;
    bool checked = false;
    MsgAnswer answer = MsgAnswer::Ok;
    QEventLoop running;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            QMessageBox* box = shownBox();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->testAttribute(Qt::WA_ShowWithoutActivating));
            EXPECT_EQ(box->windowModality(), Qt::NonModal);
            QTest::mouseClick(stop, Qt::LeftButton);
            stop->setFocus();
            QTest::keyClick(stop, Qt::Key_Space);
            EXPECT_EQ(stops, 0) << "the other window took input while the box waited";
            EXPECT_TRUE(box->isVisible());
            checked = true;
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        answer = boxes.show({QStringLiteral("Record this session?")}, MsgButtons::YesNo, MsgIcon::Question);
        running.quit();
    });
    running.exec();
    EXPECT_EQ(answer, MsgAnswer::No);
    EXPECT_TRUE(checked);
    // Answered, the other window takes input again.
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_EQ(stops, 1);

    // At the start the box is modal, as the user has just asked for the program.
    bool modal = false;
    QTimer::singleShot(0, [&] {
        if (QMessageBox* box = shownBox()) {
            modal = box->windowModality() == Qt::ApplicationModal;
            box->button(QMessageBox::Yes)->click();
        }
    });
    EXPECT_EQ(boxes.show({QStringLiteral("Start anyway?")}, MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::Yes);
    EXPECT_TRUE(modal);
}

} // namespace
} // namespace nettal
