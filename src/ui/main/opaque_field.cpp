#include "ui/main/opaque_field.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace nettal {

OpaqueField::OpaqueField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

void OpaqueField::forgetBackdrop()
{
    backdrop_ = QPixmap();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void OpaqueField::takeBackdrop()
{
    backdropAsked_ = false;
    QWidget* parent = parentWidget();
    if (!parent || !isVisible() || size().isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    QPixmap backdrop(size() * ratio);
    backdrop.setDevicePixelRatio(ratio);
    backdrop.fill(Qt::transparent);
    // The parent's own painting over the window's background, without any of its children.
    parent->render(&backdrop, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    backdrop_ = backdrop;
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void OpaqueField::paintEvent(QPaintEvent* event)
{
    if (!backdrop_.isNull() && backdrop_.devicePixelRatio() != devicePixelRatioF())
        forgetBackdrop();
    if (backdrop_.isNull()) {
        // Painted as a plain line edit this time: the parent has drawn what lies behind.
        if (!backdropAsked_) {
            backdropAsked_ = true;
            QTimer::singleShot(0, this, &OpaqueField::takeBackdrop);
        }
    } else {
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
        forgetBackdrop();
        break;
    default:
        break;
    }
    QLineEdit::changeEvent(event);
}

void OpaqueField::moveEvent(QMoveEvent* event)
{
    forgetBackdrop();
    QLineEdit::moveEvent(event);
}

void OpaqueField::resizeEvent(QResizeEvent* event)
{
    forgetBackdrop();
    QLineEdit::resizeEvent(event);
}

} // namespace nettal
