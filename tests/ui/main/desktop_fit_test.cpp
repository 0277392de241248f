// The main window on a Linux desktop: keyboard, screen readers, themes and resizing.

#include "main_window_fixture.h"

#include "format/value_format.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "ui/main/main_gui.h"
#include "ui/main/main_window.h"
#include "ui/main/widget_setters.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <gtest/gtest.h>

namespace nettal {
namespace {

class DesktopFitTest : public test::MainWindowFixture {
protected:
    void showMain()
    {
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    static QString accessibleName(QWidget* widget)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name) : QString();
    }
};

// The focus starts on the connection list and Tab walks the layout, round to the start.
TEST_F(DesktopFitTest, FocusStartsOnTheConnectionListAndTabFollowsTheLayout)
{
    main->cboConnections->addItem(QStringLiteral("MyISP"));
    showMain();
    EXPECT_EQ(QApplication::focusWidget(), main->cboConnections);
    QWidget* const expected[] = {
        main->cmdConnect,         main->cmdDisconnect,    main->txtActiveConnection, main->cmdStatistics,
        main->cmdMonitor,         main->cmdOptions,       main->cmdHistory,          main->cmdQuit,
        main->txtBytesSent,       main->txtBytesRcvd,     main->txtBytesSentTotal,   main->txtBytesRcvdTotal,
        main->txtDurationCurrent, main->txtDurationTotal, main->cboConnections,
    };
    for (QWidget* next : expected) {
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
        QPushButton* frmMain::*button;
        Qt::Key key;
    } cases[] = {
        {&frmMain::cmdConnect, Qt::Key_C}, {&frmMain::cmdDisconnect, Qt::Key_D}, {&frmMain::cmdStatistics, Qt::Key_S},
        {&frmMain::cmdMonitor, Qt::Key_M}, {&frmMain::cmdOptions, Qt::Key_O},    {&frmMain::cmdHistory, Qt::Key_H},
        {&frmMain::cmdQuit, Qt::Key_Q},
    };
    for (const auto& c : cases) {
        QPushButton* button = main.get()->*c.button;
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | c.key));
        QSignalSpy clicked(button, &QPushButton::clicked);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main.get(), c.key, Qt::AltModifier);
        // An access key presses the button visibly: the click follows a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }, 2000));
        if (store().MonitorState.MonitoringActive)
            ToggleMonitoringActive(false);
    }
}

// Screen readers hear each field by its own labels, not by its frame's title, and the names
// follow the unit labels.
TEST_F(DesktopFitTest, FieldsAreNamedAfterTheirOwnLabels)
{
    const std::pair<QWidget*, const char*> named[] = {
        {main->cboConnections, "Available connection(s):"},
        {main->txtActiveConnection, "Active connection to:"},
        {main->txtBytesSent, "Sent, current (bytes)"},
        {main->txtBytesRcvd, "Received, current (bytes)"},
        {main->txtBytesSentTotal, "Sent, total (bytes)"},
        {main->txtBytesRcvdTotal, "Received, total (bytes)"},
        {main->txtDurationCurrent, "Duration current, hr:min:sec:ms"},
        {main->txtDurationTotal, "Duration total, hr:min:sec:ms"},
        {main->cmdStatistics, "Statistics..."},
    };
    for (const auto& [widget, name] : named)
        EXPECT_EQ(accessibleName(widget), QString::fromLatin1(name));

    SetLabelUnitTransfer(main->lblTransferCurrent, QStringLiteral("current "), 2);
    SetLabelUnitTransfer(main->lblTransferTotal, QStringLiteral("total "), 3);
    EXPECT_EQ(accessibleName(main->txtBytesRcvd), QStringLiteral("Received, current (MBytes)"));
    EXPECT_EQ(accessibleName(main->txtBytesSentTotal), QStringLiteral("Sent, total (GBytes)"));
}

// "Black" is the theme's window text and the dark red stays readable, on a light and on a dark
// theme, also when the theme changes while the window is open.
TEST_F(DesktopFitTest, StatusColoursFollowTheTheme)
{
    QPalette light = main->palette();
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, QColor(0, 0, 0));
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(42, 42, 46));
    dark.setColor(QPalette::WindowText, QColor(222, 222, 222));
    for (const bool changeLater : {false, true}) {
        for (const QPalette* palette : {&light, &dark}) {
            const bool isDark = palette == &dark;
            SCOPED_TRACE(isDark ? "dark" : "light");
            SCOPED_TRACE(changeLater ? "theme changed while open" : "theme set first");
            main->setPalette(changeLater ? (isDark ? light : dark) : *palette);
            store().MonitorState.ConnectionActive = true;
            UpdateGUI(); // active connection: dark red
            store().MonitorState.ConnectionActive = false;
            ToggleMonitoringActive(true); // monitoring: black
            ToggleMonitoringActive(false); // inactive: dark red
            store().MonitorState.ConnectionActive = true;
            UpdateGUI();
            if (changeLater)
                main->setPalette(*palette);

            const QColor background = palette->color(QPalette::Window);
            const QColor red = LabelColour(main->lblMonitoring);
            EXPECT_GE(ContrastRatio(red, background), 4.5) << red.name().toStdString();
            EXPECT_EQ(red.hslHue(), 0);
            EXPECT_GT(red.hslSaturation(), 200);
            if (!isDark) {
                EXPECT_EQ(red, ColourDarkRed);
            }
            EXPECT_EQ(LabelColour(main->lblActiveConnection), red);

            store().MonitorState.ConnectionActive = false;
            UpdateGUI();
            EXPECT_EQ(LabelColour(main->lblActiveConnection), palette->color(QPalette::WindowText));
        }
    }
}

// Resized, the window keeps its arrangement: labels beside their fields, fields growing, the
// headings over their figures' right edge, and 1 PB in bytes showing whole at the smallest size.
TEST_F(DesktopFitTest, ResizingKeepsTheArrangementAndTheWidestTotalFits)
{
    showMain();
    const QString widest = FormatTransfer(1125899906842624.0, 0, platform().locale);
    int smallWidth = 0;
    std::pair<int, int> smallHeights;
    for (const QSize size : {main->minimumSizeHint(), main->minimumSizeHint() + QSize(400, 300)}) {
        SCOPED_TRACE(size.width());
        main->resize(size);
        QApplication::processEvents();
        for (QLineEdit* field :
             {main->txtBytesSent, main->txtBytesRcvd, main->txtBytesSentTotal, main->txtBytesRcvdTotal}) {
            QStyleOptionFrame option;
            option.initFrom(field);
            const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
            EXPECT_LE(field->fontMetrics().horizontalAdvance(widest), contents.width() - 4);
        }
        const std::pair<QLabel*, QLineEdit*> rows[] = {{main->lblTransferCurrent, main->txtBytesSent},
                                                       {main->lblTransferTotal, main->txtBytesSentTotal},
                                                       {main->lblDurationTime, main->txtDurationCurrent}};
        for (const auto& [label, field] : rows) {
            EXPECT_EQ(label->geometry().center().y(), field->geometry().center().y());
            EXPECT_LT(label->geometry().right(), field->geometry().left());
        }
        const std::pair<QLabel*, QLineEdit*> columns[] = {{main->lblTransferSent, main->txtBytesSent},
                                                          {main->lblTransferRcvd, main->txtBytesRcvd},
                                                          {main->lblDurationCurrent, main->txtDurationCurrent},
                                                          {main->lblDurationTotal, main->txtDurationTotal}};
        for (const auto& [heading, field] : columns) {
            EXPECT_TRUE(heading->alignment() & Qt::AlignRight);
            EXPECT_EQ(heading->geometry().right(), field->geometry().right());
            EXPECT_LT(heading->geometry().bottom(), field->geometry().top());
        }
        EXPECT_LT(main->cboConnections->geometry().right(), main->cmdConnect->geometry().left());
        // Labels stay next to what they name, also in a taller window.
        EXPECT_LT(main->cboConnections->geometry().top() - main->lblAvailableConnections->geometry().bottom(),
                  main->cboConnections->height());
        EXPECT_LT(main->txtActiveConnection->geometry().top() - main->lblActiveConnection->geometry().bottom(),
                  main->txtActiveConnection->height());
        if (smallWidth == 0) {
            smallWidth = main->txtBytesSent->width();
            smallHeights = {main->frameTransfers->height(), main->frameStatus->height()};
        } else {
            EXPECT_GT(main->txtBytesSent->width(), smallWidth);
            EXPECT_EQ(main->frameTransfers->height(), smallHeights.first);
            EXPECT_EQ(main->frameStatus->height(), smallHeights.second);
        }
    }
}

} // namespace
} // namespace nettal
