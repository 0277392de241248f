/*
 * Sets the object name of each listed control, whose pointer must not be null.
 */
#include "ui/control_names.h"

#include <QObject>
#include <QString>

namespace nettal {

void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls)
{
    for (const auto& [control, name] : controls)
        control->setObjectName(QString::fromLatin1(name));
}

} // namespace nettal
