#include "ui/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace nettal {

namespace {

QRect AvailableArea(const QWidget* owner)
{
    QScreen* screen = owner ? owner->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window frame around the client area: the real one once shown, before that a title bar
// and borders as most window managers draw them.
QSize FrameExtra(const QWidget* window)
{
    const QSize real = window->frameGeometry().size() - window->geometry().size();
    if (window->isVisible() && !real.isEmpty())
        return real;
    const int line = window->fontMetrics().height();
    return QSize(line / 2, 2 * line);
}

void Centre(QWidget* dialog, const QWidget* owner)
{
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    const QRect area = AvailableArea(owner);
    const bool overOwner = owner && owner->isVisible() && !owner->isMinimized();
    // Placed by its frame: a dialog not yet shown is taken to get the frame its owner has.
    const QWidget* framed = dialog->isVisible() || !overOwner ? dialog : owner;
    const QSize frameExtra = framed->frameGeometry().size() - framed->geometry().size();
    QRect placed(QPoint(), dialog->size() + frameExtra);
    placed.moveCenter(overOwner ? owner->frameGeometry().center() : area.center());
    if (area.isValid()) {
        // Keep the whole dialog on the screen, its title bar first.
        placed.moveRight(qMin(placed.right(), area.right()));
        placed.moveBottom(qMin(placed.bottom(), area.bottom()));
        placed.moveLeft(qMax(placed.left(), area.left()));
        placed.moveTop(qMax(placed.top(), area.top()));
    }
    dialog->move(placed.topLeft());
}

} // namespace

void FitToScreen(QWidget* window)
{
    const QRect area = AvailableArea(window);
    if (!area.isValid())
        return;
    const QSize frame = FrameExtra(window);
    const QSize room = (area.size() - frame).expandedTo(window->minimumSize());
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    QRect placed(window->pos(), window->size() + frame);
    placed.moveRight(qMin(placed.right(), area.right()));
    placed.moveBottom(qMin(placed.bottom(), area.bottom()));
    placed.moveLeft(qMax(placed.left(), area.left()));
    placed.moveTop(qMax(placed.top(), area.top()));
    if (placed.topLeft() != window->pos())
        window->move(placed.topLeft());
}

QSize FirstSizeOnScreen(const QWidget* window, const QSize& content)
{
    const QRect area = AvailableArea(window);
    if (!area.isValid())
        return content;
    const QSize room = (area.size() - FrameExtra(window)).expandedTo(window->minimumSize());
    // Two thirds of the screen leave the chart room without hiding everything else.
    const QSize comfortable(area.width() * 2 / 3, area.height() * 2 / 3);
    return content.expandedTo(comfortable).boundedTo(room).expandedTo(window->minimumSize());
}

void CentreOver(QWidget* window, const QWidget* owner) { Centre(window, owner); }

namespace {

// The program's windows in the order they were last active, the latest last: when a box or a
// dialog closes, the window it came from is the next one still shown.
QList<QPointer<QWidget>>& ActiveWindowHistory()
{
    static QList<QPointer<QWidget>> history;
    return history;
}

// Notes each top-level window of the program as it becomes active.
class ActivationMemory final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip) {
                QList<QPointer<QWidget>>& history = ActiveWindowHistory();
                history.removeIf([widget](const QPointer<QWidget>& w) { return !w || w == widget; });
                history.append(widget);
            }
        }
        return false;
    }
};

} // namespace

void InstallAskingWindowMemory(QCoreApplication* application)
{
    static ActivationMemory* installed = nullptr;
    if (installed)
        return;
    installed = new ActivationMemory(application);
    application->installEventFilter(installed);
}

bool OwnWindowActive() { return QApplication::activeWindow() != nullptr; }

QWidget* AskingWindow()
{
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    const QList<QPointer<QWidget>>& history = ActiveWindowHistory();
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        if (QWidget* window = *it; window && window->isVisible() && !window->isMinimized())
            return window;
    return nullptr;
}

namespace {

// Fits every top-level window to its screen as it is shown, before the window system maps it.
class ScreenFit final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            const Qt::WindowType type = window->windowType();
            if (window->isWindow() && type != Qt::Popup && type != Qt::ToolTip && !window->isMinimized())
                FitToScreen(window);
        }
        return false;
    }
};

} // namespace

void InstallScreenFit(QCoreApplication* application)
{
    static ScreenFit* installed = nullptr;
    if (installed)
        return;
    installed = new ScreenFit(application);
    application->installEventFilter(installed);
}

void ShowDialogOver(QWidget* dialog, QWidget* owner)
{
    if (!dialog->isVisible()) {
        FitToScreen(dialog);
        Centre(dialog, owner);
    }
    if (dialog->isMinimized())
        dialog->showNormal();
    else
        dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void ShowUnasked(QWidget* window, QWidget* owner)
{
    if (OwnWindowActive()) {
        window->setAttribute(Qt::WA_ShowWithoutActivating, false);
        ShowDialogOver(window, owner);
        return;
    }
    // Someone types in another program: the window appears in front, the keyboard stays
    // where it is.
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (!window->isVisible())
        Centre(window, owner);
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    QApplication::alert(window);
}

} // namespace nettal
