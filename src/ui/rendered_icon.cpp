#include "ui/rendered_icon.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

// Resources of a static library must be registered by name, outside any namespace.
static void InitRenderedIconResources() { Q_INIT_RESOURCE(rendered_icons); }

namespace nettal {

QIcon RenderedIcon(const QString& name)
{
    InitRenderedIconResources();
    QIcon icon;
    const QDir folder(QStringLiteral(":/icons/") + name);
    for (const QString& file : folder.entryList(QDir::Files)) {
        // The PNG reader is built into Qt. Without guessing, no image-format plug-in is loaded
        // to be asked whether it reads PNG too.
        QImageReader reader(folder.filePath(file), "png");
        reader.setAutoDetectImageFormat(false);
        QImage image;
        if (reader.read(&image))
            icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}

} // namespace nettal
