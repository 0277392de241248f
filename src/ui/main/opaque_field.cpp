#include "ui/main/opaque_field.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEvent>

namespace nettal {

OpaqueField::OpaqueField(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OpaqueField::takeBackdrop()
{
    const qreal ratio = devicePixelRatioF();
    backdrop_ = QPixmap(size() * ratio);
    backdrop_.setDevicePixelRatio(ratio);
    backdrop_.fill(Qt::transparent);
    // The parent's own painting over the window's background, without any of its children.
    if (QWidget* parent = parentWidget())
        parent->render(&backdrop_, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
}

void OpaqueField::paintEvent(QPaintEvent* event)
{
    if (backdrop_.isNull() || backdrop_.devicePixelRatio() != devicePixelRatioF())
        takeBackdrop();
    {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.drawPixmap(0, 0, backdrop_);
    }
    QLineEdit::paintEvent(event);
}

void OpaqueField::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::ParentChange:
        backdrop_ = QPixmap();
        break;
    default:
        break;
    }
    QLineEdit::changeEvent(event);
}

void OpaqueField::moveEvent(QMoveEvent* event)
{
    backdrop_ = QPixmap();
    QLineEdit::moveEvent(event);
}

void OpaqueField::resizeEvent(QResizeEvent* event)
{
    backdrop_ = QPixmap();
    QLineEdit::resizeEvent(event);
}

} // namespace nettal
