#include "ui/main/opaque_field.h"

#include "ui/shared_style.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace nettal {

namespace {

// The application's style, but a field's frame is drawn from the field's picture of it when
// the field has one for the state asked for.
class FaceStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelLineEdit)
            if (const auto* field = dynamic_cast<const OpaqueField*>(widget))
                if (const QPixmap* face = field->faceFor(*option)) {
                    painter->drawPixmap(option->rect.topLeft(), *face);
                    return;
                }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

OpaqueField::OpaqueField(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    if (QStyle* style = SharedProxyOfApplicationStyle<FaceStyle>())
        setStyle(style);
}

const QPixmap* OpaqueField::faceFor(const QStyleOption& option) const
{
    if (face_.isNull() || option.state != faceState_ || option.rect != rect()
        || option.palette.cacheKey() != facePalette_)
        return nullptr;
    return &face_;
}

void OpaqueField::forgetBackdrop()
{
    backdrop_ = QPixmap();
    face_ = QPixmap();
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
    QStyleOptionFrame option;
    initStyleOption(&option);
    takeFace(option);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// The empty field over the backdrop, as the field's paint draws it in this state.
void OpaqueField::takeFace(const QStyleOptionFrame& option)
{
    QPixmap face = backdrop_;
    {
        QPainter painter(&face);
        face_ = QPixmap(); // the style draws the frame itself, not an older picture of it
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    }
    face_ = face;
    faceState_ = option.state;
    facePalette_ = option.palette.cacheKey();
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
        // A new state (the window active or not, hovered, focused) gets a picture of its own.
        QStyleOptionFrame option;
        initStyleOption(&option);
        if (!faceFor(option))
            takeFace(option);
    }
    QLineEdit::paintEvent(event);
}

void OpaqueField::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::ParentChange: forgetBackdrop(); break;
    default: break;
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
