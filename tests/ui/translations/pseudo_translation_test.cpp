// Every text a user reads goes through the translation: under a translation that marks each
// text it hands out, no window, menu or message box may show a text without the marks.

#include "window_texts.h"
#include "windows_fixture.h"

#include "app/app_state.h"
#include "app/command_line.h"
#include "core/error_report.h"
#include "core/texts.h"
#include "ui/main/main_gui.h"
#include "support/ui/window_controls.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

class PseudoTranslation : public WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        QCoreApplication::installTranslator(&marking);
        createWindows();
    }
    void TearDown() override
    {
        WindowsFixture::TearDown();
        QCoreApplication::removeTranslator(&marking);
    }
    // The texts shown that went past the translation, one line each.
    static QStringList Unmarked(const std::vector<ShownText>& texts)
    {
        QStringList found;
        for (const ShownText& t : texts)
            if (const QString rest = UnmarkedLetters(t.text); !rest.isEmpty())
                found << t.where + QStringLiteral(": \"") + t.text + QStringLiteral("\"");
        return found;
    }
    QStringList UnmarkedInEveryWindow() const
    {
        QStringList found;
        for (QWidget* window :
             std::initializer_list<QWidget*>{main.get(), options.get(), history.get(), statistics.get(), warning.get()})
            found << Unmarked(TextsOf(window));
        found << Unmarked(TextsOf(MenuOf(ControlOf<QAction>(tray, "mnuPopUpEntry0"))));
        return found;
    }
    MarkingTranslator marking;
};

TEST_F(PseudoTranslation, EveryWindowAndTheTrayMenuShowOnlyTranslatedTexts)
{
    EXPECT_EQ(UnmarkedInEveryWindow().join(QLatin1Char('\n')).toStdString(), "");
    // The texts that change with the monitoring state.
    ToggleMonitoringActive(true);
    UpdateGUI();
    EXPECT_EQ(UnmarkedInEveryWindow().join(QLatin1Char('\n')).toStdString(), "");
    ToggleMonitoringActive(false);
    UpdateGUI();
    EXPECT_EQ(UnmarkedInEveryWindow().join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(PseudoTranslation, MessageBoxesAndTheHelpShowOnlyTranslatedTexts)
{
    // A box from each window and module that raises one.
    ControlOf<QPushButton>(main, "cmdConnect")->click(); // no connections set up
    ToggleMonitoringActive(true);
    ControlOf<QPushButton>(main, "cmdQuit")->click(); // refused while monitoring
    ToggleMonitoringActive(false);
    tray->mnuPopUpEntry_Click(3); // connect from the tray, no connections
    appState().ArgHelp = true;
    OperateArgs();
    appState().ArgHelp = false;
    ShowErrorReport(ErrOverflow, ErrorText::tr("Overflow"), QStringLiteral("LoadState"));
    ASSERT_GE(boxes.shown.size(), 5U);

    // The switches themselves ("/m, /min") are the same in every language.
    static const QRegularExpression switches(QStringLiteral("^/\\S+(, /\\S+)*$"));
    std::vector<ShownText> lines;
    for (const ShownBox& box : boxes.shown)
        for (const QString& line : box.lines)
            if (!switches.match(line).hasMatch())
                lines.push_back({QStringLiteral("box"), line});
    lines.push_back({QStringLiteral("--help"), HelpText(QStringLiteral("nettal"))});
    lines.push_back({QStringLiteral("warning description"), frmWarning::DescriptionText()});
    EXPECT_EQ(Unmarked(lines).join(QLatin1Char('\n')).toStdString(), "");
}

// The check itself: a text that bypasses the translation is found.
TEST_F(PseudoTranslation, FindsATextThatBypassesTheTranslation)
{
    ControlOf<QPushButton>(main, "cmdOptions")->setText(QStringLiteral("&Options..."));
    ControlOf<QPushButton>(options, "cmdOK")->setToolTip(MainText::tr("Apply") + QStringLiteral(" and close"));
    const QStringList found = UnmarkedInEveryWindow();
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found.at(0).contains(QStringLiteral("&Options...")));
    EXPECT_TRUE(found.at(1).contains(QStringLiteral(" and close")));
    EXPECT_EQ(UnmarkedLetters(QStringLiteral("\u27E6Error %1 (\u27E6Overflow\u27E7)\u27E7 12:00")), QString());
}

} // namespace
} // namespace nettal::test
