#include "ui/rendered_icon.h"

#include <QDir>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QPainter>
#include <QPixmap>

// Resources of a static library must be registered by name, outside any namespace.
static void InitRenderedIconResources() { Q_INIT_RESOURCE(rendered_icons); }

namespace nettal {

namespace {

// Reads a picture only when a size of it is first asked for: a tray asks for one or two of
// them, and a start-up that read them all would pay for the rest.
class RenderedIconEngine final : public QIconEngine {
public:
    explicit RenderedIconEngine(const QString& name) : folder_(QStringLiteral(":/icons/") + name)
    {
        for (const QString& file : QDir(folder_).entryList(QDir::Files))
            pictures_.insert(file.section(QLatin1Char('.'), 0, 0).toInt(), QPixmap());
        pictures_.remove(0);
    }

    QIconEngine* clone() const override { return new RenderedIconEngine(*this); }
    QString key() const override { return QStringLiteral("NettalRenderedIcon"); }
    bool isNull() override { return pictures_.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : pictures_.keys())
            sizes << QSize(side, side);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = bestSide(size);
        return side <= qMin(size.width(), size.height()) ? QSize(side, side) : size.boundedTo(QSize(side, side));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (pictures_.isEmpty() || size.isEmpty())
            return QPixmap();
        QPixmap picture = load(bestSide(size));
        const QSize shown = actualSize(size, mode, state);
        if (picture.size() != shown)
            picture = picture.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The disabled and selected looks as the pixmap engine makes them.
        return mode == QIcon::Normal ? picture : QIcon(picture).pixmap(shown, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        const QSizeF drawn = picture.deviceIndependentSize();
        const QPointF corner(rect.x() + (rect.width() - drawn.width()) / 2,
                             rect.y() + (rect.height() - drawn.height()) / 2);
        painter->drawPixmap(corner, picture);
    }

private:
    // The smallest picture at least as large as asked for, else the largest.
    int bestSide(const QSize& size) const
    {
        const int wanted = qMax(size.width(), size.height());
        const auto found = pictures_.lowerBound(wanted);
        return found != pictures_.end() ? found.key() : pictures_.lastKey();
    }

    QPixmap load(int side)
    {
        QPixmap& picture = pictures_[side];
        if (picture.isNull()) {
            // The PNG reader is built into Qt. Without guessing, no image-format plug-in is
            // loaded to be asked whether it reads PNG too.
            QImageReader reader(folder_ + QLatin1Char('/') + QString::number(side) + QStringLiteral(".png"), "png");
            reader.setAutoDetectImageFormat(false);
            picture = QPixmap::fromImage(reader.read());
        }
        return picture;
    }

    QString folder_;
    QMap<int, QPixmap> pictures_; // by side; null until read
};

} // namespace

QIcon RenderedIcon(const QString& name)
{
    InitRenderedIconResources();
    return QIcon(new RenderedIconEngine(name));
}

} // namespace nettal
