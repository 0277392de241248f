/*
 * Checks how errors reach the user and how two text helpers treat odd input. The fixture routes
 * message boxes into a recording fake, so a test calls the function and then reads the lines, icon
 * and buttons that would have been shown. Guarded and FatalError are judged by those boxes,
 * StripNull by its result and its box, and StringWithoutBlanks by its result alone.
 */
#include "core/error_report.h"
#include "core/text_tools.h"
#include "platform/platform.h"
#include "support/platform/fake_platform.h"

#include <gtest/gtest.h>

namespace nettal {
namespace {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { platform().messageBoxes = &boxes; }
    test::FakeMessageBoxes boxes;
};

TEST_F(CoreTest, GuardedReportsTheErrorInThreeLinesAndKeepsThePartialResult)
{
    // The lambda captures result by reference, so the 7 written before the overflow survives.
    // raiseOverflow leaves the lambda at once, and the 8 is not assigned.
    int result = 0;
    const bool ran = Guarded("LoadState", [&] {
        result = 7;
        raiseOverflow();
        result = 8;
    });
    EXPECT_FALSE(ran);
    EXPECT_EQ(result, 7);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const test::ShownBox& box = boxes.shown[0];
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.lines,
              (QStringList{QStringLiteral("Error 6 (Overflow)"), QStringLiteral("occured in function \"LoadState\"."),
                           QStringLiteral("Please contact the author for support.")}));
}

TEST_F(CoreTest, GuardedSwallowsForeignExceptions)
{
    // An exception from outside the program's own errors is shown as number 51 with its what()
    // text in the brackets, and does not escape Guarded.
    EXPECT_FALSE(Guarded("cmdQuit_Click", [] { throw std::logic_error("broken"); }));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines[0], QStringLiteral("Error 51 (broken)"));
    // A body that ends normally gives true and adds no box, so the count stays at one.
    EXPECT_TRUE(Guarded("Nothing", [] {}));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(CoreTest, FatalErrorSecondLineByKind)
{
    // Kinds 0 to 2 have a line of their own; 5 and 255 stand for the values that fall back to the
    // general line.
    const struct {
        unsigned char kind;
        const char* line;
    } cases[] = {
        {0, "Please contact the author for support."},
        {1, "Internal assertion failure!"},
        {2, "The function you've requested is not (yet) implemented!"},
        {5, "Unhandled error."},
        {255, "Unhandled error."},
    };
    for (const auto& c : cases) {
        boxes.clear();
        FatalError(QStringLiteral("opt_cmdOK_Click"), c.kind);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].lines,
                  (QStringList{QStringLiteral("Error occured in: opt_cmdOK_Click"), QString::fromLatin1(c.line)}));
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
    }
}

TEST_F(CoreTest, StripNullCutsAtTheFirstNulAndReportsATextWithout)
{
    // A fixed-width field: five letters replace five of the 21 NULs, the size stays 21, and the
    // cut falls at index 5.
    QByteArray field(21, '\0');
    field.replace(0, 5, "MyISP");
    EXPECT_EQ(StripNull(field), QStringLiteral("MyISP"));
    EXPECT_EQ(StripNull(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("ab"));
    EXPECT_TRUE(boxes.shown.empty());

    // Text without a NUL counts as an error: the result is empty, not the text itself, and a box
    // is shown.
    EXPECT_EQ(StripNull(QStringLiteral("no terminator")), QString());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines[1], QStringLiteral("occured in function \"StripNull\"."));
}

TEST_F(CoreTest, StringWithoutBlanksRemovesBlanksAndControlCharacters)
{
    EXPECT_EQ(StringWithoutBlanks(QStringLiteral(" 1 2 "), true), QStringLiteral("12"));
    EXPECT_EQ(StringWithoutBlanks(QStringLiteral("   "), true), QString());
    EXPECT_EQ(StringWithoutBlanks(QString(), true), QString());
    EXPECT_EQ(StringWithoutBlanks(QStringLiteral("\t-1,5\r\n"), true), QStringLiteral("-1,5"));
    // The limit lies between these two lengths: 32000 characters give an empty string, 31999 come
    // back whole.
    EXPECT_EQ(StringWithoutBlanks(QString(32000, QLatin1Char('1')), true), QString());
    EXPECT_EQ(StringWithoutBlanks(QString(31999, QLatin1Char('1')), true).size(), 31999);
}

} // namespace
} // namespace nettal
