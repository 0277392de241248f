#pragma once

#include <QLineEdit>
#include <QPixmap>

namespace nettal {

// A read-only value field that paints opaquely: a new figure repaints the field alone, not
// the frame and window behind it. What lies behind its rounded corners is drawn from a copy
// of the parent's background under the field. The copy is taken right after a paint of the
// whole area (the first one, and the one after a move, a resize or a change of theme), which
// draws the field as a plain line edit over its parent, so start-up never waits for it.
class OpaqueField final : public QLineEdit {
public:
    OpaqueField(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void forgetBackdrop();
    void takeBackdrop();

    QPixmap backdrop_;
    bool backdropAsked_ = false;
};

} // namespace nettal
