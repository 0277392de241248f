// How the program meets the desktop before and around its windows: the GNU information
// options and the application's identity.

#include "app/app_identity.h"
#include "app/command_line.h"
#include "app/lifecycle.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/warning/warning_window.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace nettal {
namespace {

// Checks how the program answers --help and --version, and how its identity reaches its windows.
// The argument scan is tested twice: InformationRequest is called directly with a table of
// argument lists, then the built binary runs as a child process with no display settings. Both
// compare against HelpText and VersionText for the name nettal. The last test sets the identity
// for the whole application and then builds real windows, which must show the same icon and their
// exact captions.
enum class Answer { None, Help, Version };

TEST(InformationOptions, TheFirstHelpOrVersionArgumentDecides)
{
    const struct {
        std::vector<const char*> args;
        Answer answer;
    } cases[] = {
        {{}, Answer::None},
        {{"--help"}, Answer::Help},
        {{"--version"}, Answer::Version},
        {{"/r", "--version", "--help"}, Answer::Version},
        {{"/m", "--help", "--version"}, Answer::Help},
        // The described switches and everything else stay with InitArgs.
        {{"/?"}, Answer::None},
        {{"/h"}, Answer::None},
        {{"-h"}, Answer::None},
        {{"--HELP"}, Answer::None},
        {{"--help=all"}, Answer::None},
        {{"\"--help\""}, Answer::None},
    };
    for (const auto& c : cases) {
        // The program path takes slot 0 as in a real argv, so the row with /r, --version and
        // --help passes a count of 4.
        std::vector<const char*> argv{"/usr/bin/nettal"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const std::optional<QString> text = InformationRequest(static_cast<int>(argv.size()), argv.data());
        // Labels a failure with the row's first argument only, so the row that starts with /r is
        // reported as "/r".
        const QString shown = c.args.empty() ? QString() : QString::fromLatin1(c.args.front());
        switch (c.answer) {
        case Answer::None: EXPECT_FALSE(text.has_value()) << shown.toStdString(); break;
        // An empty optional compares unequal to a string, so a missing answer fails the check
        // without being dereferenced.
        case Answer::Help: EXPECT_EQ(text, HelpText(QStringLiteral("nettal"))) << shown.toStdString(); break;
        case Answer::Version: EXPECT_EQ(text, VersionText(QStringLiteral("nettal"))) << shown.toStdString(); break;
        }
    }
    EXPECT_TRUE(HelpText(QStringLiteral("nettal")).startsWith(QStringLiteral("Usage: nettal [SWITCH]...\n")));
    EXPECT_TRUE(HelpText(QStringLiteral("nettal")).contains(QStringLiteral("/?, /h, /help")));
    EXPECT_EQ(VersionText(QStringLiteral("nettal")), QStringLiteral("nettal (Nettal) " NETTAL_VERSION "\n"));
}

// The real program answers on standard output and ends without a display, without its instance
// guard and without touching a settings file.
TEST(InformationOptions, TheProgramPrintsAndEndsWithoutAWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The program runs from a copy in a fresh directory, so the check for Nettal.ini at the end
    // can't be upset by a file from another run.
    const QString binary = dir.path() + QStringLiteral("/nettal");
    ASSERT_TRUE(QFile::copy(QStringLiteral(NETTAL_BINARY), binary));
    QFile::setPermissions(binary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, because it could select a Qt platform plugin that needs no
    // display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    for (const auto& [option, expected] : {std::pair{"--help", HelpText(QStringLiteral("nettal"))},
                                           std::pair{"--version", VersionText(QStringLiteral("nettal"))}}) {
        SCOPED_TRACE(option);
        QProcess p;
        p.setProcessEnvironment(env);
        // With /r in front, the option is the second argument, so the program must look past a
        // switch to find it.
        p.start(binary, {QStringLiteral("/r"), QString::fromLatin1(option)});
        // False on a timeout as well as on a failed start; leaving the test then destroys p, which
        // kills a child still running.
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardOutput()), expected);
        EXPECT_EQ(p.readAllStandardError(), QByteArray());
    }
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/Nettal.ini")));
}

// Every window shows the program's icon, and Qt appends nothing to the captions.
TEST(ApplicationIdentity, WindowsCarryTheIconAndTheirOwnCaptions)
{
    ConfigureApplicationIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QLatin1String(DesktopId));
    EXPECT_FALSE(QApplication::windowIcon().pixmap(32, 32).isNull());
    EXPECT_FALSE(QApplication::windowIcon().pixmap(256, 256).isNull());

    // Without a display name of its own, the display name follows the application name.
    const QString name = QCoreApplication::applicationName();
    // A display name set explicitly would still be returned after this change, and the comparison
    // with "probe" would fail.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    // The name is shared by the whole process, so it is put back; the EXPECT above doesn't return
    // on failure, so this line is still reached.
    QCoreApplication::setApplicationName(name);

    // Locals are destroyed in reverse order, so both dialogs go before the main window they were
    // given.
    frmMain main;
    frmOptions options(&main);
    frmWarning warning(&main);
    const std::pair<QWidget*, const char*> windows[] = {
        {&main, "Plaskit Nettal"},
        {&options, "Plaskit Nettal - Options"},
        {&warning, "Plaskit Nettal - Transfer warning"},
    };
    // Icons are compared as images because QImage compares by pixel content, while QIcon and
    // QPixmap have no such comparison.
    const QImage icon = QApplication::windowIcon().pixmap(32, 32).toImage();
    for (const auto& [window, caption] : windows) {
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(caption));
        EXPECT_EQ(window->windowIcon().pixmap(32, 32).toImage(), icon) << caption;
    }
}

} // namespace
} // namespace nettal
