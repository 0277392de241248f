#include "ui/main/choice_lists.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace nettal {

void FillChoiceList(QComboBox* list, const QStringList& entries, bool clearFirst)
{
    {
        const QSignalBlocker silent(list);
        if (clearFirst && list->count() > 0)
            list->clear();
        list->addItems(entries);
    }
    SelectFirstEntryNotifying(list);
}

void SelectFirstEntryNotifying(QComboBox* list)
{
    if (list->count() == 0)
        return;
    {
        // A list already at entry 0 would not notify; step off it without a sound first.
        const QSignalBlocker silent(list);
        list->setCurrentIndex(-1);
    }
    list->setCurrentIndex(0);
}

} // namespace nettal
