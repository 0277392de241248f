#include "ui/spoken_caption.h"

namespace nettal {

QString SpokenCaption(QString caption)
{
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption.at(i) == QLatin1Char('&'))
            caption.remove(i, 1); // "&&" leaves one '&', which the loop then steps over
    return caption;
}

} // namespace nettal
