#include "ui/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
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

void ShowDialogOver(QWidget* dialog, QWidget* owner)
{
    if (!dialog->isVisible())
        Centre(dialog, owner);
    if (dialog->isMinimized())
        dialog->showNormal();
    else
        dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void ShowUnasked(QWidget* window, QWidget* owner)
{
    const bool ownWindowActive = QApplication::activeWindow() != nullptr;
    if (ownWindowActive) {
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
}

} // namespace nettal
