#pragma once

#include <QLineEdit>
#include <QPixmap>

namespace nettal {

// A read-only value field that paints opaquely: a new figure repaints the field alone, not
// the frame and window behind it. What lies behind its rounded corners is drawn from a copy
// of the parent's background under the field, taken again when the field moves, resizes or
// the theme changes, so it looks as a plain line edit does.
class OpaqueField final : public QLineEdit {
public:
    OpaqueField(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeBackdrop();

    QPixmap backdrop_;
};

} // namespace nettal
