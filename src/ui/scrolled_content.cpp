#include "ui/scrolled_content.h"

#include "ui/window_placement.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace nettal {

namespace {

class FittingScrollArea : public QScrollArea {
public:
    FittingScrollArea(QWidget* content, QWidget* window, QBoxLayout* columns = nullptr)
        : QScrollArea(window), columns_(columns)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // The controls inside take the focus; the area scrolls to the one that has it.
        setFocusPolicy(Qt::NoFocus);
        setWidget(content);
        // A screen reader finds the area, its parts and the content under the window's name.
        NameScrollParts(this, window->windowTitle());
        content->setAccessibleName(window->windowTitle());
        // Without a background of its own the content looks as if no area were there.
        viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
    }

    // The whole content, not QScrollArea's cap of a few dozen lines.
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        const QSize content = widget() ? sideBySideHint() : QSize();
        return content + QSize(frame, frame);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        fold();
        QScrollArea::resizeEvent(event);
    }

    void showEvent(QShowEvent* event) override
    {
        QScrollArea::showEvent(event);
        // Qt opens a window it sizes itself at no more than two thirds of its screen; this one
        // gets its whole content as far as the screen has room.
        // A minimised window is sized when it is shown again: Qt's X11 platform restores a
        // minimised window that is resized.
        QWidget* top = window();
        if (top->isMinimized())
            return;
        if (top != this && !top->testAttribute(Qt::WA_Resized)) {
            top->resize(top->sizeHint());
            FitToScreen(top);
            top->setAttribute(Qt::WA_Resized, false);
        }
        QTimer::singleShot(0, this, [this] { widenForScrollBar(); });
    }

private:
    // The columns side by side, folded or not: the widths added, the tallest height.
    QSize sideBySide(QSize (QLayoutItem::*measure)() const) const
    {
        QSize total;
        for (int i = 0; i < columns_->count(); ++i) {
            const QSize column = (columns_->itemAt(i)->*measure)();
            total.setWidth(total.width() + column.width() + (i > 0 ? columns_->spacing() : 0));
            total.setHeight(qMax(total.height(), column.height()));
        }
        return total;
    }

    QSize sideBySideHint() const { return columns_ ? sideBySide(&QLayoutItem::sizeHint) : widget()->sizeHint(); }

    // Side by side while the area is as wide as the columns need, else one under the other.
    void fold()
    {
        if (!columns_)
            return;
        const bool narrow = width() < sideBySide(&QLayoutItem::minimumSize).width() + 2 * frameWidth();
        const auto direction = narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        if (columns_->direction() != direction)
            columns_->setDirection(direction);
    }

    // A window cut in height for its screen gets a vertical scroll bar; where the screen has
    // room the window grows by the bar's width, so the content need not scroll sideways too.
    void widenForScrollBar()
    {
        if (!widget() || !verticalScrollBar()->isVisible() || !horizontalScrollBar()->isVisible())
            return;
        const int missing = widget()->minimumSizeHint().width() - viewport()->width();
        QWidget* top = window();
        QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
        if (missing <= 0 || !screen || top->isMinimized())
            return;
        const QRect area = screen->availableGeometry();
        const QRect frame = top->frameGeometry();
        const int grow = qMin(missing, area.right() - frame.right() + (frame.left() - area.left()));
        if (grow <= 0)
            return;
        top->resize(top->width() + grow, top->height());
        if (top->frameGeometry().right() > area.right())
            top->move(top->x() - (top->frameGeometry().right() - area.right()), top->y());
    }

    QBoxLayout* columns_ = nullptr;
};

} // namespace

void GrowForContent(QScrollArea* area)
{
    QWidget* content = area->widget();
    QWidget* top = area->window();
    if (!content || !top->isVisible() || top->isMaximized() || top->isFullScreen())
        return;
    const int width = area->viewport()->width();
    const int wanted = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    const int missing = qMax(wanted, content->minimumSizeHint().height()) - area->viewport()->height();
    if (missing <= 0)
        return;
    top->resize(top->width(), top->height() + missing);
    FitToScreen(top);
}

void NameScrollParts(QAbstractScrollArea* area, const QString& name)
{
    area->setAccessibleName(name);
    for (QWidget* part : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->accessibleName().isEmpty())
            part->setAccessibleName(name);
}

QScrollArea* ScrolledContent(QWidget* content, QWidget* window) { return new FittingScrollArea(content, window); }

QScrollArea* ScrolledColumns(QBoxLayout* columns, QWidget* window)
{
    auto* content = new QWidget;
    content->setLayout(columns);
    columns->setContentsMargins(0, 0, 0, 0);
    return new FittingScrollArea(content, window, columns);
}

} // namespace nettal
