#pragma once

#include <QLabel>

namespace nettal {

// A status line that shows its whole text however narrow its window: it wraps between words
// and, where one word (a long path) is wider than the line, inside that word; its height grows
// with its lines. text() stays the text as given.
class StatusLine : public QLabel {
public:
    explicit StatusLine(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace nettal
