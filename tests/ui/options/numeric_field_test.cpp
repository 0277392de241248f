/*
 * Drives the numeric line edits of the options dialog with synthetic key and mouse events and
 * compares the resulting text, remembered number and beeps. A test puts text into a field, gives
 * it the focus through enter, which selects that text, and then sends keys. The key press reads
 * the current text as the number to remember, and the key release puts a number back if the text
 * has stopped being one. The beeper and the list of message boxes are shared recorders, so tests
 * reset them just before the part they measure.
 */
#include "options_fixture.h"

#include "platform/platform.h"
#include "store/settings_record.h"
#include "support/ui/window_controls.h"
#include "store/store_state.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

namespace nettal::test {
namespace {

// All five fields enabled, so they take the focus and the keys.
class NumericFieldTest : public OptionsFixture {
protected:
    // The base has already loaded the controls once with these flags unset, and a flag reaches the
    // dialog only when InitControls runs, hence the second call. A field left disabled could not
    // take the focus, and enter would fail its assertion. The refresh interval field needs no flag
    // of its own.
    void SetUp() override
    {
        OptionsFixture::SetUp();
        store().Settings.TransferLimit = 1;
        store().Settings.DurationLimit = 1;
        store().Settings.TransferTicker = 1;
        options->InitControls();
    }
};

struct TypingCase {
    const char* name;
    const char* field; // its object name
    const char* startText;
    // Runs after enter, so the start text is selected: a first printable key replaces it, and a
    // row that wants to append or prepend must move the caret first.
    std::function<void(QLineEdit*)> keys;
    const char* expected;
    // Counted from after the field got the focus, so it covers the row's own keys alone.
    int beeps;
};

TEST_F(NumericFieldTest, KeysThatSpoilTheNumberAreUndoneAtRelease)
{
    // A rejected text beeps if something is left in it and stays silent if it is empty. For
    // example "5q" over the selected 2048 first leaves 5, which the press of q remembers; the
    // release then finds "5q", beeps once and goes back to 5, not 2048.
    const TypingCase cases[] = {
        {"letter at the end beeps and restores", "txtDurationLimitHr", "600",
         [](QLineEdit* f) {
             // End drops the selection, so the letter is appended and gives "600x" instead of
             // replacing the number.
             QTest::keyClick(f, Qt::Key_End);
             QTest::keyClick(f, Qt::Key_X);
         },
         "600", 1},
        {"typing replaces the selected text", "txtDurationLimitHr", "600",
         [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_7); }, "7", 0},
        {"Delete on the selected text restores silently", "txtDurationLimitHr", "600",
         [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_Delete); }, "600", 0},
        {"an emptied minutes field shows 0, not 00", "txtDurationLimitMin", "00",
         [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_Delete); }, "0", 0},
        {"a minus sign in front is accepted", "txtDurationLimitHr", "5",
         [](QLineEdit* f) {
             // Home drops the selection and puts the caret before the 5, so the minus sign makes
             // "-5", which is a number.
             QTest::keyClick(f, Qt::Key_Home);
             QTest::keyClick(f, '-');
         },
         "-5", 0},
        {"a lone minus sign is no number", "txtTransferTicker", "100", [](QLineEdit* f) { QTest::keyClick(f, '-'); },
         "100", 1},
        {"keys that change nothing", "txtRefreshInterval", "1000",
         [](QLineEdit* f) {
             // None of these keys alters the text, so the releases find the same number and have
             // nothing to restore.
             QTest::keyClick(f, Qt::Key_Left);
             QTest::keyClick(f, Qt::Key_Shift);
             QTest::keyClick(f, Qt::Key_Home);
         },
         "1000", 0},
        {"no key beyond the maximum length", "txtDurationLimitMin", "59",
         [](QLineEdit* f) {
             // Without End the 9 would replace the selected 59. With the caret behind it, the
             // field's limit of two characters refuses the key and nothing is spoiled.
             QTest::keyClick(f, Qt::Key_End);
             QTest::keyClick(f, Qt::Key_9);
         },
         "59", 0},
        {"the transfer limit restores its last number", "txtTransferLimit", "2048",
         [](QLineEdit* f) { QTest::keyClicks(f, QStringLiteral("5q")); }, "5", 1},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* field = ControlOf<QLineEdit>(options, c.field);
        // Consecutive rows often use the same field. Setting the focus on a field that already has
        // it raises no focus event, so without this the new text would not be selected by enter.
        field->clearFocus();
        field->setText(QString::fromLatin1(c.startText));
        enter(field);
        beeper.count = 0;
        c.keys(field);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.expected));
        EXPECT_EQ(beeper.count, c.beeps);
    }
    // Typing errors are answered by a beep and a restored text; a message box here would mean that
    // a conversion failed at key-down.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(NumericFieldTest, EnteringTrimsAndSelectsSoTypingReplaces)
{
    // The text is set before the field is entered because trimming and selecting are done when the
    // focus arrives.
    ControlOf<QLineEdit>(options, "txtRefreshInterval")->setText(QStringLiteral(" 1000 "));
    enter(ControlOf<QLineEdit>(options, "txtRefreshInterval"));
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtRefreshInterval")->text(), QStringLiteral("1000"));
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtRefreshInterval")->selectedText(), QStringLiteral("1000"));
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtRefreshInterval")->selectionStart(), 0);
    // With all four digits selected, one key leaves just the 5; a caret without a selection would
    // have given a five-digit text.
    QTest::keyClick(ControlOf<QLineEdit>(options, "txtRefreshInterval"), Qt::Key_5);
    EXPECT_EQ(ControlOf<QLineEdit>(options, "txtRefreshInterval")->text(), QStringLiteral("5"));
}

// ValidValue is called directly here, with no key events, to pin down the rule the key release
// depends on: blank text is invalid but silent, other text that is no number is invalid with one
// beep.
TEST_F(NumericFieldTest, ValidValueBeepsOnlyForTextThatIsNoNumber)
{
    struct Case {
        const char* text;
        bool valid;
        int beeps;
    };
    // Blanks around a number are accepted but a blank inside is not, as " 12 " and "1 2" show. An
    // exponent is accepted, while "inf" is refused although common number parsers take it.
    const Case cases[] = {{"", false, 0},    {"   ", false, 0}, {"abc", false, 1}, {"1 2", false, 1},
                          {" 12 ", true, 0}, {"-5", true, 0},   {"1e3", true, 0},  {"inf", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        beeper.count = 0;
        ControlOf<QLineEdit>(options, "txtTransferLimit")->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(options->ValidValue(ControlOf<QLineEdit>(options, "txtTransferLimit")), c.valid);
        EXPECT_EQ(beeper.count, c.beeps);
    }
}

TEST_F(NumericFieldTest, BackspaceTwiceKeepsTheLastNumber)
{
    QLineEdit* field = ControlOf<QLineEdit>(options, "txtDurationLimitHr");
    field->setText(QStringLiteral("42"));
    enter(field);
    // Removes the selection made on entering; otherwise the first Backspace would delete both
    // digits at once.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("4"));
    // This press remembers the 4 before the deletion empties the field. The release finds no
    // number and puts 4 back, neither the earlier 42 nor the field's default of 600, and an empty
    // text does not beep.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("4"));
    EXPECT_EQ(beeper.count, 0);
}

// A single click of a letter brings back the last number, but a letter held down ends in the
// field's own default, although a 4 stood there before. Each field has a different default, so all
// five are tried.
TEST_F(NumericFieldTest, HoldingALetterRestoresTheFieldsDefault)
{
    struct Case {
        const char* field; // its object name
        const char* expected;
    };
    const Case cases[] = {
        {"txtDurationLimitHr", "600"},   {"txtDurationLimitMin", "0"}, {"txtRefreshInterval", "1000"},
        {"txtTransferLimit", "1000000"}, {"txtTransferTicker", "100"},
    };
    // Platforms differ in whether an auto-repeated press is preceded by a release; both sequences
    // must end in the same text and the same single beep.
    for (const bool pairs : {true, false}) {
        for (const Case& c : cases) {
            QLineEdit* field = ControlOf<QLineEdit>(options, c.field);
            SCOPED_TRACE(field->objectName().toStdString() + (pairs ? " press/release pairs" : " presses only"));
            field->clearFocus();
            field->setText(QStringLiteral("4"));
            enter(field);
            // Puts the caret behind the 4, so the held letter spoils the number instead of
            // replacing it.
            QTest::keyClick(field, Qt::Key_End);
            beeper.count = 0;
            holdKey(field, Qt::Key_K, QStringLiteral("k"), 3, pairs);
            EXPECT_EQ(field->text(), QString::fromLatin1(c.expected));
            // One beep for the whole hold, although the key is pressed four times in all; the
            // repeats must not add their own.
            EXPECT_EQ(beeper.count, 1);
        }
    }
}

TEST_F(NumericFieldTest, TwelveNinesAreRememberedExactly)
{
    QLineEdit* field = ControlOf<QLineEdit>(options, "txtTransferLimit");
    enter(field);
    // The first nine replaces the selected text and the next eleven fill the field to its limit of
    // twelve characters.
    QTest::keyClicks(field, QStringLiteral("9999999999999")); // the thirteenth is refused
    EXPECT_EQ(field->text(), QStringLiteral("999999999999"));
    // A full field would refuse the letter, so the text is selected to let Z replace it. No digit
    // is then left, and the twelve nines can come back only from the remembered value.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Z);
    EXPECT_EQ(field->text(), QStringLiteral("999999999999"));
    EXPECT_EQ(numeric(field)->rememberedValue(), Fixed64::fromInt(999999999999));
    EXPECT_EQ(beeper.count, 1);
}

TEST_F(NumericFieldTest, NumbersInTheLocalesOwnForm)
{
    // A decimal fraction typed key by key stays.
    QLineEdit* limit = ControlOf<QLineEdit>(options, "txtTransferLimit");
    enter(limit);
    // The check runs at each release, so the intermediate text ending in the decimal separator
    // must pass as a number. If it were undone, the 5 would follow the 12 directly and give 125.
    QTest::keyClicks(limit, QStringLiteral("12") + point() + QStringLiteral("5"));
    EXPECT_EQ(limit->text(), QStringLiteral("12") + point() + QStringLiteral("5"));
    QTest::keyClick(limit, Qt::Key_Y);
    EXPECT_EQ(limit->text(), QStringLiteral("12") + point() + QStringLiteral("5"));
    // Fixed64 counts ten-thousandths: 12.5 times 10000 is 125000.
    EXPECT_EQ(numeric(limit)->rememberedValue(), Fixed64::fromRaw(125000));

    // A grouped number pasted in is read at the next key; the integer fields round halves to even.
    const QLocale& locale = platform().locale;
    // Changing the text from code sends no key event, so the field still remembers 12.5 until the
    // press of End reads the new text. The restored text then has no group separators.
    limit->setText(locale.toString(1500000));
    QTest::keyClick(limit, Qt::Key_End);
    QTest::keyClick(limit, Qt::Key_X);
    EXPECT_EQ(limit->text(), QStringLiteral("1500000"));
    QLineEdit* hours = ControlOf<QLineEdit>(options, "txtDurationLimitHr");
    enter(hours);
    hours->setText(QStringLiteral("2") + point() + QStringLiteral("5"));
    // The press of End remembers 2.5 as 2, but the field goes on showing the fraction. Only when
    // the letter spoils the text does the rounded number appear.
    QTest::keyClick(hours, Qt::Key_End);
    QTest::keyClick(hours, Qt::Key_X);
    EXPECT_EQ(hours->text(), QStringLiteral("2"));
    // The second half is needed to tell the rounding apart: 2.5 going to 2 could also be rounding
    // down, and 3.5 going to 4 could be rounding up, but both together are halves to even.
    hours->setText(QStringLiteral("3") + point() + QStringLiteral("5"));
    QTest::keyClick(hours, Qt::Key_End);
    QTest::keyClick(hours, Qt::Key_X);
    EXPECT_EQ(hours->text(), QStringLiteral("4"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(NumericFieldTest, AnUnconvertibleTextAtKeyDownIsReportedAndKeepsTheValue)
{
    QLineEdit* hours = ControlOf<QLineEdit>(options, "txtDurationLimitHr");
    hours->setText(QStringLiteral("42"));
    enter(hours);
    QTest::keyClick(hours, Qt::Key_End); // remembers 42
    // Replaces the text behind the field's back, so the next key press is the first to read it. A
    // number with a blank inside cannot be converted.
    hours->setText(QStringLiteral("1 2"));
    QTest::keyClick(hours, Qt::Key_X);
    // Asserts instead of expecting because the next line indexes the first box.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines.value(1), QStringLiteral("occured in function \"txtDurationLimitHr_KeyDown\"."));
    // The failed reading at key-down did not overwrite the 42, so the release, finding no number,
    // can put it back.
    EXPECT_EQ(hours->text(), QStringLiteral("42"));

    // Too large for 32 bits: reported at key-down, but a number, so key-up leaves it.
    boxes.clear();
    hours->setText(QStringLiteral("9e99"));
    // Left triggers the reading without altering the text, so the release judges "9e99" itself:
    // valid as a number, though far above the 32-bit maximum of 2147483647.
    QTest::keyClick(hours, Qt::Key_Left);
    EXPECT_EQ(boxes.countContaining(QStringLiteral("txtDurationLimitHr_KeyDown")), 1);
    EXPECT_EQ(hours->text(), QStringLiteral("9e99"));
}

// Entered by a mouse click, a field selects its text as by Tab, so typing replaces it; a
// click into the field that has the focus places the caret as usual.
TEST_F(NumericFieldTest, AClickIntoTheFieldSelectsItsTextLikeTab)
{
    options->show();
    options->activateWindow();
    // A widget reports the focus only while its window is active, and activation may arrive later,
    // so the test waits for it before it clicks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(options));
    // The focus starts in another field, so that the click really moves it into the one under
    // test.
    ControlOf<QLineEdit>(options, "txtTransferTicker")->setFocus(Qt::TabFocusReason);
    QLineEdit* field = ControlOf<QLineEdit>(options, "txtRefreshInterval");
    field->setText(QStringLiteral(" 1000 "));
    const QPoint inside(field->width() / 2, field->height() / 2);
    // A click normally places the caret and so clears a selection; the selection made on entering
    // has to survive both the press and the release of the button.
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, inside);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), QStringLiteral("1000"));
    QTest::keyClick(field, Qt::Key_5, Qt::NoModifier);
    EXPECT_EQ(field->text(), QStringLiteral("5"));

    // The field has the focus now, so this click must not select the text again.
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(2, field->height() / 2));
    EXPECT_FALSE(field->hasSelectedText());
}

} // namespace
} // namespace nettal::test
