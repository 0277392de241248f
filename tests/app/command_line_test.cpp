/*
 * Checks how a command line is split into arguments, how one is rebuilt from argv, and which
 * switches are found in it. The tests set the text with SetCommandLineText, then either call
 * ParseArgs directly or let InitArgs set the flags in appState() and OperateArgs act on them. Text
 * and flags outlive a single call, so the text has to be set before parsing. Message boxes go to a
 * fake that records them.
 */
#include "app/app_state.h"
#include "app/command_line.h"
#include "platform/platform.h"
#include "support/platform/fake_platform.h"

#include <gtest/gtest.h>

namespace nettal {
namespace {

class CommandLineTest : public ::testing::Test {
protected:
    // The platform gets a pointer to this fixture's own boxes, so a test starts with an empty
    // record of what was shown.
    void SetUp() override { platform().messageBoxes = &boxes; }
    QStringList parse(const QString& text, bool quotes = true, std::int16_t max = 10)
    {
        // ParseArgs takes no text of its own but reads the one last set, so this has to come
        // first.
        SetCommandLineText(text);
        return ParseArgs(quotes, max);
    }
    test::FakeMessageBoxes boxes;
};

TEST_F(CommandLineTest, ParseArgsSplitsOnBlanksAndTabsAndGroupsQuotes)
{
    // Quotes join rather than separate: a"b c"d is one argument, ab cd, and a pair of quotes with
    // nothing between them gives an empty argument instead of none.
    const struct {
        const char* text;
        QStringList args;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"/r /m", {QStringLiteral("/r"), QStringLiteral("/m")}},
        {"  /r\t\t/m  ", {QStringLiteral("/r"), QStringLiteral("/m")}},
        {"a\"b c\"d", {QStringLiteral("ab cd")}},
        {"\"/r\"", {QStringLiteral("/r")}},
        {"\"\" x", {QString(), QStringLiteral("x")}},
        {"\"unmatched quote runs on", {QStringLiteral("unmatched quote runs on")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(QString::fromLatin1(c.text)), c.args) << c.text;
    // Without quote handling the quotes are ordinary characters.
    EXPECT_EQ(parse(QStringLiteral("\"a b\""), false), (QStringList{QStringLiteral("\"a"), QStringLiteral("b\"")}));
}

TEST_F(CommandLineTest, ParseArgsIgnoresEverythingAfterTheLimit)
{
    EXPECT_EQ(parse(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12")).size(), 10);
    // With a limit of 2 the third word is dropped, not joined to the second.
    EXPECT_EQ(parse(QStringLiteral("1 2 3"), true, 2), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(CommandLineTest, ArgvIsRebuiltSoTheParserYieldsTheArgumentsAsTyped)
{
    // The program name does not come back. The empty argument and the ones holding a blank or a
    // tab must each come back as one argument.
    const char* argv[] = {"nettal", "/r", "with blank", "", "tab\there"};
    SetCommandLineText(CommandLineFromArgv(5, argv));
    EXPECT_EQ(
        ParseArgs(true, 10),
        (QStringList{QStringLiteral("/r"), QStringLiteral("with blank"), QString(), QStringLiteral("tab\there")}));

    // An argument that holds a quote stays one argument (without its quotes, which the parser
    // always drops) and leaves the arguments after it alone.
    const struct {
        const char* arg;
        const char* back;
    } quoted[] = {
        {"say \"hi there\"", "say hi there"},
        {"a\"b c", "ab c"},
        {"a\"b", "ab"},
        {"\"", ""},
        {"\" \"", " "},
        {"x \"\" y", "x  y"},
    };
    for (const auto& c : quoted) {
        // The two plain arguments behind the quoted one show whether a quote in it moved the point
        // where the later ones begin.
        const char* args[] = {"nettal", c.arg, "/m", "last one"};
        SetCommandLineText(CommandLineFromArgv(4, args));
        EXPECT_EQ(ParseArgs(true, 10),
                  (QStringList{QString::fromLatin1(c.back), QStringLiteral("/m"), QStringLiteral("last one")}))
            << c.arg;
    }
}

TEST_F(CommandLineTest, InitArgsRecognisesTheSwitches)
{
    const struct {
        const char* text;
        bool help, run, minimise;
    } cases[] = {
        {"", false, false, false},           {"/r /m", false, true, true},   {"/RUN /MIN", false, true, true},
        {"/Run /mIn /R", false, true, true}, {"/?", true, false, false},     {"/h", true, false, false},
        {"/HELP", true, false, false},       {"\"/r\"", false, true, false},
    };
    for (const auto& c : cases) {
        // One fixture serves the whole loop, so a box left from an earlier case would count
        // against this one.
        boxes.clear();
        SetCommandLineText(QString::fromLatin1(c.text));
        InitArgs();
        // The flags must also return to false: "/?" follows a case that sets run and minimise, and
        // a flag left over from it would fail here.
        EXPECT_EQ(appState().ArgHelp, c.help) << c.text;
        EXPECT_EQ(appState().ArgRun, c.run) << c.text;
        EXPECT_EQ(appState().ArgMinimise, c.minimise) << c.text;
        EXPECT_TRUE(boxes.shown.empty()) << c.text;
    }
}

TEST_F(CommandLineTest, InvalidSwitchesAreListedInOneWarning)
{
    SetCommandLineText(QStringLiteral("/x /r /? bogus"));
    InitArgs();
    EXPECT_TRUE(appState().ArgRun);
    EXPECT_TRUE(appState().ArgHelp);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes.shown[0].lines,
              (QStringList{QStringLiteral("Warning:"), QStringLiteral("Invalid command-line switches detected:"),
                           QStringLiteral("/x"), QStringLiteral("bogus"), QStringLiteral("Try /? or /h for help.")}));

    // "/?" has no letters, so only its exact form counts; an empty first entry leaves the list
    // empty, a later one adds an empty line.
    boxes.clear();
    SetCommandLineText(QStringLiteral("\"\" /x \"\""));
    InitArgs();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // mid(2, 2) skips the two heading lines. The leading empty argument has left no line, the
    // trailing one an empty line after /x.
    EXPECT_EQ(boxes.shown[0].lines.mid(2, 2), (QStringList{QStringLiteral("/x"), QString()}));

    boxes.clear();
    SetCommandLineText(QStringLiteral("\"\""));
    InitArgs();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CommandLineTest, HelpShowsTheEightLinesWithTheInformationIcon)
{
    SetCommandLineText(QStringLiteral("/h"));
    InitArgs();
    OperateArgs();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(boxes.shown[0].lines,
              (QStringList{QStringLiteral("Available command-line arguments:"), QString(),
                           QStringLiteral("/?, /h, /help"), QStringLiteral("\t- Show this help"),
                           QStringLiteral("/m, /min"), QStringLiteral("\t- Minmise after startup"),
                           QStringLiteral("/r, /run"), QStringLiteral("\t- Run after startup")}));
    boxes.clear();
    // The flag that /h set must be cleared by parsing an empty line, or OperateArgs would show the
    // help again.
    SetCommandLineText(QString());
    InitArgs();
    OperateArgs();
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace nettal
