#include "ui/history/shared_texts.h"

namespace nettal {

QString SharedTexts::shared(const QString& text, bool* isNew)
{
    if (isNew)
        *isNew = false;
    if (text.isEmpty())
        return QString();
    if (text == last_)
        return last_;
    const auto found = texts_.constFind(text);
    if (found != texts_.cend()) {
        last_ = *found;
    } else {
        last_ = *texts_.insert(text);
        if (isNew)
            *isNew = true;
    }
    return last_;
}

} // namespace nettal
