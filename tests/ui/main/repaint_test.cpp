// What a poll repaints in the shown main window: the fields whose figure changed, nothing else.

#include "main_window_fixture.h"

#include "store/monitor_state.h"
#include "ui/main/main_window.h"
#include "ui/main/main_gui.h"
#include "support/ui/window_controls.h"
#include "store/store_state.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace nettal {
namespace {

using test::ControlOf;

// Paint events by widget: its accessible name, else its object name, else its class.
using Painted = std::map<std::string, int>;

class PaintCounter final : public QObject {
public:
    Painted painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QString name = static_cast<QWidget*>(watched)->accessibleName();
            if (name.isEmpty())
                name = watched->objectName();
            ++painted[name.isEmpty() ? std::string(watched->metaObject()->className()) : name.toStdString()];
        }
        return false;
    }
};

class RepaintTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        addConnection("MyISP", "modem", "Modem 1");
        store().MonitorState.MonitoringActive = true;
        store().MonitorState.ConnectionActive = true;
        store().MonitorState.BytesRcvdCurrent = 1000;
        store().MonitorState.BytesSentCurrent = 500;
        store().MonitorState.DurationCurrent = 60000;
        SetActiveConnection(0);
        UpdateGUI();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        settle();
    }

    // Delivers the pending updates, so their paint events reach the counter.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The widgets painted by one poll run after change.
    template <typename Change>
    Painted paintedByPollAfter(Change change)
    {
        change();
        PaintCounter counter;
        qApp->installEventFilter(&counter);
        if (store().MonitorState.ConnectionActive)
            SetActiveConnection(0);
        UpdateGUI();
        settle();
        qApp->removeEventFilter(&counter);
        return counter.painted;
    }
};

TEST_F(RepaintTest, APollRepaintsOnlyTheFieldsWhoseFigureChanged)
{
    const std::string rcvdTotal = ControlOf<QLineEdit>(main, "txtBytesRcvdTotal")->accessibleName().toStdString();
    const std::string rcvd = ControlOf<QLineEdit>(main, "txtBytesRcvd")->accessibleName().toStdString();
    const std::string durationTotal = ControlOf<QLineEdit>(main, "txtDurationTotal")->accessibleName().toStdString();
    const std::string duration = ControlOf<QLineEdit>(main, "txtDurationCurrent")->accessibleName().toStdString();

    EXPECT_EQ(paintedByPollAfter([] {}), (Painted{}));
    EXPECT_EQ(paintedByPollAfter([] { store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(4096); }),
              (Painted{{rcvdTotal, 1}}));
    // A received byte on the line counts in the connection's figure and in the total.
    EXPECT_EQ(paintedByPollAfter([] { store().MonitorState.BytesRcvdCurrent += 1; }),
              (Painted{{rcvd, 1}, {rcvdTotal, 1}}));
    EXPECT_EQ(paintedByPollAfter([] { store().MonitorState.DurationCurrent += 1000; }),
              (Painted{{duration, 1}, {durationTotal, 1}}));
    EXPECT_EQ(paintedByPollAfter([] {}), (Painted{}));

    // Offline, each poll sets the cleared figures, the empty connection and the label colour again.
    EXPECT_NE(paintedByPollAfter([] { store().MonitorState.ConnectionActive = false; }), (Painted{}));
    EXPECT_EQ(paintedByPollAfter([] {}), (Painted{}));
}

// What the field shows on screen is what a plain line edit over its frame would show: the
// corners outside the field's rounded border show the frame behind it, also after a change of
// theme or a resize while the window is open.
TEST_F(RepaintTest, AnOpaqueFieldLooksAsAPlainLineEditOverItsFrame)
{
    QPalette dark = main->palette();
    dark.setColor(QPalette::Window, QColor(42, 42, 46));
    dark.setColor(QPalette::WindowText, QColor(222, 222, 222));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(222, 222, 222));
    const struct {
        const char* name;
        QPalette palette;
        QSize grow;
    } cases[] = {
        {"light", main->palette(), QSize()},
        {"dark", dark, QSize()},
        {"dark, wider", dark, QSize(120, 40)},
        {"light, wider again", main->palette(), QSize(60, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main->setPalette(c.palette);
        main->resize(main->size() + c.grow);
        settle();
        store().MonitorState.BytesRcvdCurrent += 1;
        UpdateGUI();
        settle();
        for (const char* name : {"txtBytesRcvd", "txtDurationTotal", "txtActiveConnection"}) {
            QLineEdit* field = ControlOf<QLineEdit>(main, name);
            const QRect onScreen(field->mapTo(main.get(), QPoint()), field->size());
            const QImage shown =
                main->screen()
                    ->grabWindow(main->winId(), onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);

            QImage expected(field->size(), QImage::Format_RGB32);
            QWidget* frame = field->parentWidget();
            frame->render(&expected, QPoint(), QRegion(field->geometry()), QWidget::DrawWindowBackground);
            QLineEdit plain(field->text());
            plain.setReadOnly(true);
            plain.setAlignment(field->alignment());
            plain.setPalette(c.palette);
            plain.setFont(field->font());
            plain.resize(field->size());
            plain.render(&expected, QPoint(), QRegion(), QWidget::RenderFlags());
            EXPECT_EQ(shown, expected) << field->accessibleName().toStdString();
        }
    }
}

} // namespace
} // namespace nettal
