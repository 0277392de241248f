#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QStyle>

class QStyleOptionFrame;

namespace nettal {

// A read-only value field that paints opaquely: a new figure repaints the field alone, not
// the frame and window behind it, and only its text is drawn anew. What lies behind its
// rounded corners and the field's own frame come from pictures taken once: the parent's
// background under the field, and that background with the style's empty field drawn over it.
// They are taken right after a paint of the whole area (the first one, and the one after a
// move, a resize or a change of theme), which draws the field as a plain line edit over its
// parent, so start-up never waits for them. A change of state (the window active or not,
// the field hovered or focused) draws the empty field once more for the new state.
class OpaqueField final : public QLineEdit {
public:
    OpaqueField(const QString& text, QWidget* parent);

    // The empty field as drawn for this state, size and palette; null when none was taken.
    const QPixmap* faceFor(const QStyleOption& option) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void forgetBackdrop();
    void takeBackdrop();
    void takeFace(const QStyleOptionFrame& option);

    QPixmap backdrop_;
    QPixmap face_;
    QStyle::State faceState_;
    qint64 facePalette_ = 0;
    bool backdropAsked_ = false;
};

} // namespace nettal
