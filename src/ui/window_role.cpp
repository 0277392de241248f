/*
 * Stores the wanted accessible role as a dynamic property on the window, where a factory
 * registered with Qt on the first call finds it and builds an interface reporting that role.
 */
#include "ui/window_role.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace nettal {

namespace {

constexpr char RoleProperty[] = "nettalWindowRole";

QAccessibleInterface* WindowWithRole(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    // Null lets Qt try its other factories, so untagged widgets keep their usual interface.
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void SetWindowRole(QWidget* window, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(WindowWithRole);
        return true;
    }();
    Q_UNUSED(installed);
    // Qt caches interfaces, so set the role before one is requested.
    window->setProperty(RoleProperty, static_cast<int>(role));
}

} // namespace nettal
