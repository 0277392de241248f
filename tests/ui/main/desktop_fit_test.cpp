// The main window on a Linux desktop: keyboard, screen readers, themes and resizing.

#include "main_window_fixture.h"

#include "format/value_format.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "ui/main/main_gui.h"
#include "ui/main/main_window.h"
#include "ui/main/widget_setters.h"
#include "support/ui/window_controls.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;

// The fixture creates its windows without showing them. Focus, access keys and layout need a shown
// window, so the tests of those call showMain() first, while the tests of names and colours work
// on the hidden one.
class DesktopFitTest : public test::MainWindowFixture {
protected:
    // Returns nothing because a fatal gtest assertion can only stand in a void function. Waiting
    // for activation matters: Qt gives keyboard focus and shortcuts to the active window only.
    void showMain()
    {
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    // Asks Qt's accessibility layer, which is what a screen reader gets its names from. A widget
    // without an interface gives an empty name, so the comparison fails instead of crashing.
    static QString accessibleName(QWidget* widget)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name) : QString();
    }
};

// The focus starts on the connection list and Tab walks the layout, round to the start.
TEST_F(DesktopFitTest, FocusStartsOnTheConnectionListAndTabFollowsTheLayout)
{
    connectionList()->addItem(QStringLiteral("MyISP"));
    showMain();
    EXPECT_EQ(QApplication::focusWidget(), connectionList());
    // The order in which Tab must reach the controls from the list. The list itself stands last,
    // so the fifteenth press also proves that the walk closes into a ring.
    QWidget* const expected[] = {
        ControlOf<QPushButton>(main, "cmdConnect"),
        ControlOf<QPushButton>(main, "cmdDisconnect"),
        ControlOf<QLineEdit>(main, "txtActiveConnection"),
        ControlOf<QPushButton>(main, "cmdStatistics"),
        ControlOf<QPushButton>(main, "cmdMonitor"),
        ControlOf<QPushButton>(main, "cmdOptions"),
        ControlOf<QPushButton>(main, "cmdHistory"),
        ControlOf<QPushButton>(main, "cmdQuit"),
        ControlOf<QLineEdit>(main, "txtBytesSent"),
        ControlOf<QLineEdit>(main, "txtBytesRcvd"),
        ControlOf<QLineEdit>(main, "txtBytesSentTotal"),
        ControlOf<QLineEdit>(main, "txtBytesRcvdTotal"),
        ControlOf<QLineEdit>(main, "txtDurationCurrent"),
        ControlOf<QLineEdit>(main, "txtDurationTotal"),
        connectionList(),
    };
    for (QWidget* next : expected) {
        // The key goes to whatever holds the focus now, not to the expected widget, so one wrong
        // stop also shows in the stops after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << next->metaObject()->className() << " " << accessibleName(next).toStdString();
    }
}

// Every button has its own access key, and Alt with it presses the button.
TEST_F(DesktopFitTest, AltWithEachAccessKeyPressesItsButton)
{
    showMain();
    const struct {
        const char* button; // its object name
        Qt::Key key;
    } cases[] = {
        {"cmdConnect", Qt::Key_C}, {"cmdDisconnect", Qt::Key_D}, {"cmdStatistics", Qt::Key_S},
        {"cmdMonitor", Qt::Key_M}, {"cmdOptions", Qt::Key_O},    {"cmdHistory", Qt::Key_H},
        {"cmdQuit", Qt::Key_Q},
    };
    for (const auto& c : cases) {
        QPushButton* button = ControlOf<QPushButton>(main, c.button);
        SCOPED_TRACE(button->text().toStdString());
        // mnemonic() reads the letter after the ampersand: "Start &Monitoring" gives Alt+M. This
        // checks the label, the key press below checks that it works.
        EXPECT_EQ(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | c.key));
        QSignalSpy clicked(button, &QPushButton::clicked);
        // A button pressed in an earlier round may have brought another window to the front.
        // Shortcuts belong to the active window, so the main window is activated again before each
        // key.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        // Sent to the window and not to the button, so the press arrives only if Qt's shortcut
        // handling finds the button by its key.
        QTest::keyClick(main.get(), c.key, Qt::AltModifier);
        // An access key presses the button visibly: the click follows a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }, 2000));
        // The Alt+M round switches monitoring on. It is stopped again so that no poll timer runs
        // while the remaining buttons are tried.
        if (store().MonitorState.MonitoringActive)
            ToggleMonitoringActive(false);
    }
}

// Screen readers hear each field by its own labels, not by its frame's title, and the names
// follow the unit labels.
TEST_F(DesktopFitTest, FieldsAreNamedAfterTheirOwnLabels)
{
    // A figure lies in a row and a column, so its name joins both labels. The row label "current
    // (bytes):" becomes the "current (bytes)" part, without its colon.
    const std::pair<QWidget*, const char*> named[] = {
        {connectionList(), "Available connection(s):"},
        {ControlOf<QLineEdit>(main, "txtActiveConnection"), "Active connection to:"},
        {ControlOf<QLineEdit>(main, "txtBytesSent"), "Sent, current (bytes)"},
        {ControlOf<QLineEdit>(main, "txtBytesRcvd"), "Received, current (bytes)"},
        {ControlOf<QLineEdit>(main, "txtBytesSentTotal"), "Sent, total (bytes)"},
        {ControlOf<QLineEdit>(main, "txtBytesRcvdTotal"), "Received, total (bytes)"},
        {ControlOf<QLineEdit>(main, "txtDurationCurrent"), "Duration current, hr:min:sec:ms"},
        {ControlOf<QLineEdit>(main, "txtDurationTotal"), "Duration total, hr:min:sec:ms"},
        {ControlOf<QPushButton>(main, "cmdStatistics"), "Statistics..."},
    };
    for (const auto& [widget, name] : named)
        EXPECT_EQ(accessibleName(widget), QString::fromLatin1(name));

    // Unit 2 reads as MBytes and unit 3 as GBytes. Only the labels are set here, so the names
    // below must follow by themselves; one field is taken from each row, in opposite columns.
    SetLabelUnitTransfer(ControlOf<QLabel>(main, "lblTransferCurrent"), QStringLiteral("current "), 2);
    SetLabelUnitTransfer(ControlOf<QLabel>(main, "lblTransferTotal"), QStringLiteral("total "), 3);
    EXPECT_EQ(accessibleName(ControlOf<QLineEdit>(main, "txtBytesRcvd")), QStringLiteral("Received, current (MBytes)"));
    EXPECT_EQ(accessibleName(ControlOf<QLineEdit>(main, "txtBytesSentTotal")), QStringLiteral("Sent, total (GBytes)"));
}

// "Black" is the theme's window text and the dark red stays readable, on a light and on a dark
// theme, also when the theme changes while the window is open.
TEST_F(DesktopFitTest, StatusColoursFollowTheTheme)
{
    // Both themes start from the window's own palette and differ from each other in the background
    // and text colours alone, so a difference in the result comes from these two.
    QPalette light = main->palette();
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, QColor(0, 0, 0));
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(42, 42, 46));
    dark.setColor(QPalette::WindowText, QColor(222, 222, 222));
    // The first pass sets the theme before any status colour is given. The second gives the
    // colours under the opposite theme and then switches, so colours worked out once and kept
    // would fail.
    for (const bool changeLater : {false, true}) {
        for (const QPalette* palette : {&light, &dark}) {
            const bool isDark = palette == &dark;
            SCOPED_TRACE(isDark ? "dark" : "light");
            SCOPED_TRACE(changeLater ? "theme changed while open" : "theme set first");
            // With a later change the window starts on the other theme: the dark round begins
            // light, and the light round begins dark.
            main->setPalette(changeLater ? (isDark ? light : dark) : *palette);
            store().MonitorState.ConnectionActive = true;
            UpdateGUI(); // active connection: dark red
            // Cleared before monitoring is stopped below, because stopping with a connection up
            // asks the user first.
            store().MonitorState.ConnectionActive = false;
            ToggleMonitoringActive(true); // monitoring: black
            ToggleMonitoringActive(false); // inactive: dark red
            // The connection is up again after the stop, so both status labels are dark red at the
            // moment the theme may change.
            store().MonitorState.ConnectionActive = true;
            UpdateGUI();
            if (changeLater)
                main->setPalette(*palette);

            const QColor background = palette->color(QPalette::Window);
            const QColor red = LabelColour(ControlOf<QLabel>(main, "lblMonitoring"));
            // Contrast alone would also accept white or grey on a dark theme. Hue 0 and a high
            // saturation make sure the colour is still a red; QColor reports hue -1 for greys.
            EXPECT_GE(ContrastRatio(red, background), 4.5) << red.name().toStdString();
            EXPECT_EQ(red.hslHue(), 0);
            EXPECT_GT(red.hslSaturation(), 200);
            // The light theme must keep the exact red. By the WCAG formula, 192,0,0 has a contrast
            // of about 5.6 on 239,239,239 but only about 2.2 on 42,42,46, so the dark theme needs
            // a lighter one.
            if (!isDark) {
                EXPECT_EQ(red, ColourDarkRed);
            }
            EXPECT_EQ(LabelColour(ControlOf<QLabel>(main, "lblActiveConnection")), red);

            // With the connection gone the label must take the theme's own text colour, which is
            // 222,222,222 on the dark theme and not a literal black.
            store().MonitorState.ConnectionActive = false;
            UpdateGUI();
            EXPECT_EQ(LabelColour(ControlOf<QLabel>(main, "lblActiveConnection")),
                      palette->color(QPalette::WindowText));
        }
    }
}

// Resized, the window keeps its arrangement: labels beside their fields, fields growing, the
// headings over their figures' right edge, and 1 PB in bytes showing whole at the smallest size.
TEST_F(DesktopFitTest, ResizingKeepsTheArrangementAndTheWidestTotalFits)
{
    showMain();
    // 2 to the power of 50 bytes, in unit 0, which is bytes. That makes 16 digits, plus five
    // separators where the locale groups by threes: 1,125,899,906,842,624.
    const QString widest = FormatTransfer(1125899906842624.0, 0, platform().locale);
    // Measures of the first, smallest size, kept for the comparison with the larger one. A width
    // of 0 marks that they have not been taken yet.
    int smallWidth = 0;
    std::pair<int, int> smallHeights;
    // Both sizes are worked out before the first resize, so the second is exactly 400 by 300
    // larger than the first.
    for (const QSize size : {main->minimumSizeHint(), main->minimumSizeHint() + QSize(400, 300)}) {
        SCOPED_TRACE(size.width());
        main->resize(size);
        // Layouts are brought up to date by events. Without this the geometry read below could
        // still be that of the size before.
        QApplication::processEvents();
        for (const char* name : {"txtBytesSent", "txtBytesRcvd", "txtBytesSentTotal", "txtBytesRcvdTotal"}) {
            QLineEdit* field = ControlOf<QLineEdit>(main, name);
            QStyleOptionFrame option;
            option.initFrom(field);
            // The style tells where the text area lies inside the frame. The field's full width
            // would be too generous, as frame and padding show no digits; 4 pixels more are kept
            // free.
            const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
            EXPECT_LE(field->fontMetrics().horizontalAdvance(widest), contents.width() - 4);
        }
        // Each row label is paired with the first field of its row.
        const std::pair<QLabel*, QLineEdit*> rows[] = {
            {ControlOf<QLabel>(main, "lblTransferCurrent"), ControlOf<QLineEdit>(main, "txtBytesSent")},
            {ControlOf<QLabel>(main, "lblTransferTotal"), ControlOf<QLineEdit>(main, "txtBytesSentTotal")},
            {ControlOf<QLabel>(main, "lblDurationTime"), ControlOf<QLineEdit>(main, "txtDurationCurrent")}};
        // Equal vertical centres put label and field on one line whatever their heights.
        // geometry() is given in the parent's coordinates, so the two widgets of a pair must share
        // a parent for these comparisons to mean anything.
        for (const auto& [label, field] : rows) {
            EXPECT_EQ(label->geometry().center().y(), field->geometry().center().y());
            EXPECT_LT(label->geometry().right(), field->geometry().left());
        }
        const std::pair<QLabel*, QLineEdit*> columns[] = {
            {ControlOf<QLabel>(main, "lblTransferSent"), ControlOf<QLineEdit>(main, "txtBytesSent")},
            {ControlOf<QLabel>(main, "lblTransferRcvd"), ControlOf<QLineEdit>(main, "txtBytesRcvd")},
            {ControlOf<QLabel>(main, "lblDurationCurrent"), ControlOf<QLineEdit>(main, "txtDurationCurrent")},
            {ControlOf<QLabel>(main, "lblDurationTotal"), ControlOf<QLineEdit>(main, "txtDurationTotal")}};
        for (const auto& [heading, field] : columns) {
            // Equal right edges only place the label's box. The text inside it ends above the
            // figures only if it is right-aligned too, so both are checked.
            EXPECT_TRUE(heading->alignment() & Qt::AlignRight);
            EXPECT_EQ(heading->geometry().right(), field->geometry().right());
            EXPECT_LT(heading->geometry().bottom(), field->geometry().top());
        }
        EXPECT_LT(connectionList()->geometry().right(), ControlOf<QPushButton>(main, "cmdConnect")->geometry().left());
        // Labels stay next to what they name, also in a taller window.
        EXPECT_LT(connectionList()->geometry().top()
                      - ControlOf<QLabel>(main, "lblAvailableConnections")->geometry().bottom(),
                  connectionList()->height());
        EXPECT_LT(ControlOf<QLineEdit>(main, "txtActiveConnection")->geometry().top()
                      - ControlOf<QLabel>(main, "lblActiveConnection")->geometry().bottom(),
                  ControlOf<QLineEdit>(main, "txtActiveConnection")->height());
        // The first round only records. The second checks against it that the extra width goes to
        // the fields while both frames keep their height, so a taller window does not pull their
        // rows apart.
        if (smallWidth == 0) {
            smallWidth = ControlOf<QLineEdit>(main, "txtBytesSent")->width();
            smallHeights = {ControlOf<QGroupBox>(main, "frameTransfers")->height(),
                            ControlOf<QGroupBox>(main, "frameStatus")->height()};
        } else {
            EXPECT_GT(ControlOf<QLineEdit>(main, "txtBytesSent")->width(), smallWidth);
            EXPECT_EQ(ControlOf<QGroupBox>(main, "frameTransfers")->height(), smallHeights.first);
            EXPECT_EQ(ControlOf<QGroupBox>(main, "frameStatus")->height(), smallHeights.second);
        }
    }
}

// A write failure's status line shows whole: the window grows for its lines where the screen has
// room, and a path longer than a line wraps inside itself instead of being cut off.
TEST_F(DesktopFitTest, TheWriteTroubleLineShowsWhole)
{
    showMain();
    const QString notice =
        QStringLiteral("Nettal cannot write /home/someone/.config/nettal/a-rather-long-folder/Nettal.ini.journal "
                       "(No space left on device). The totals are kept in memory meanwhile and saved at Quit.");
    main->ShowWriteTrouble(notice);
    QLabel* line = ControlOf<QLabel>(main, "lblWriteTrouble");
    auto* scroll = main->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The label's new height and the growth of the window are settled by events, so the loop gets
    // a moment to deliver them before anything is measured.
    QTest::qWait(50);
    EXPECT_EQ(line->text(), notice);
    EXPECT_GE(line->height(), line->heightForWidth(line->width()));
    // Proves that the notice really takes more than one line at this width. Otherwise the check
    // above would pass without any wrapping.
    EXPECT_GT(line->heightForWidth(line->width()), line->fontMetrics().height());
    // The label's rectangle in the coordinates of the visible part of the scroll area. If it lies
    // wholly inside, the notice can be read without scrolling.
    const QRect shown(line->mapTo(scroll->viewport(), QPoint()), line->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
        << shown.y() << "+" << shown.height() << " in " << scroll->viewport()->height();

    // 280 characters without a space, so breaking between words does not help.
    const QString path = QStringLiteral("/folder").repeated(40);
    main->ShowWriteTrouble(path);
    // Wide enough for the whole path on one line. At a quarter of that width the label must ask
    // for more than three times the height; a path that was cut off instead would still ask for
    // one line.
    const int wide = line->fontMetrics().horizontalAdvance(path) + 20;
    EXPECT_GT(line->heightForWidth(wide / 4), 3 * line->heightForWidth(wide));
    // No value means the trouble is over, and the line goes away instead of staying as an empty
    // row.
    main->ShowWriteTrouble(std::nullopt);
    EXPECT_TRUE(line->isHidden());
}

} // namespace
} // namespace nettal
