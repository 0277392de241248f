/*
 * Shows a label's whole text wrapped over as many lines as it needs. LayOut does the line breaking
 * for both measuring and painting, so the height that heightForWidth reports to the layout matches
 * the lines that paintEvent draws. A hint starts from a width and asks heightForWidth for the
 * rest.
 */
#include "ui/main/status_line.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace nettal {

namespace {

// Lays the text out in lines of the width, between words where it can; the height of all lines.
qreal LayOut(QTextLayout& layout, qreal width)
{
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the next createLine, since it decides where this line ends
        // and the next begins.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// A line of a comfortable reading width, which the window may narrow.
constexpr int PreferredCharacters = 40;

} // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int StatusLine::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // At least one pixel, so margins wider than the label never give a negative line width.
    const int inner = std::max(1, width - margins.left() - margins.right());
    QTextLayout layout(text(), font());
    // Rounded up, as a fraction cut off would clip the last line.
    return static_cast<int>(std::ceil(LayOut(layout, inner))) + margins.top() + margins.bottom();
}

QSize StatusLine::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // The spare pixel keeps rounding from wrapping a text that just fits.
    const int full = fontMetrics().horizontalAdvance(text()) + 1;
    // With an average character of 7 pixels the cap is 280: a text of 100 asks for 101, one of 500
    // for 280 and more lines, margins added to both.
    const int width =
        std::min(full, PreferredCharacters * fontMetrics().averageCharWidth()) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize StatusLine::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return {4 * fontMetrics().averageCharWidth() + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

void StatusLine::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    QTextLayout layout(text(), font());
    LayOut(layout, area.width());
    QPainter painter(this);
    // The painter takes the label's own palette, so a colour set there shows although QLabel's
    // painting is bypassed.
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, area.topLeft());
}

} // namespace nettal
