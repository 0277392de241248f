#pragma once

// The controls of a window by their object names, so that tests reach what the user sees
// without the window handing its widgets out.

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QWidget>

#include <memory>

namespace nettal::test {

namespace detail {

// A dialog made as a child of another window is a window of its own: its controls are not the
// parent's.
inline bool BelongsTo(const QObject* control, const QObject* window)
{
    for (const QObject* owner = control->parent(); owner; owner = owner->parent()) {
        if (owner == window)
            return true;
        if (const auto* widget = qobject_cast<const QWidget*>(owner); widget && widget->isWindow())
            return false;
    }
    return false;
}

template <class Control>
Control* FindControl(const QObject* window, const QString& objectName)
{
    for (Control* control : window->findChildren<Control*>(objectName))
        if (BelongsTo(control, window))
            return control;
    return nullptr;
}

inline const QObject* AsObject(const QObject* window) { return window; }
template <class Window>
const QObject* AsObject(const std::unique_ptr<Window>& window)
{
    return window.get();
}

} // namespace detail

// The control of that type and object name; a missing one ends the test program, naming it.
template <class Control, class Window>
Control* ControlOf(const Window& window, const QString& objectName)
{
    const QObject* owner = detail::AsObject(window);
    if (Control* control = detail::FindControl<Control>(owner, objectName))
        return control;
    qFatal("%s has no control named %s", owner->metaObject()->className(), qPrintable(objectName));
}

template <class Control, class Window>
Control* ControlOf(const Window& window, const char* objectName)
{
    return ControlOf<Control>(window, QString::fromLatin1(objectName));
}

// One control of a control array: arrayName followed by its index ("mnuPopUpEntry1").
template <class Control, class Window>
Control* ControlOf(const Window& window, const char* arrayName, int index)
{
    return ControlOf<Control>(window, QString::fromLatin1(arrayName) + QString::number(index));
}

template <class Control, class Window>
bool HasControl(const Window& window, const char* objectName)
{
    return detail::FindControl<Control>(detail::AsObject(window), QString::fromLatin1(objectName)) != nullptr;
}

// The menu that shows the action.
inline QMenu* MenuOf(const QAction* action)
{
    for (QObject* shownIn : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(shownIn))
            return menu;
    qFatal("%s is in no menu", qPrintable(action->objectName()));
}

} // namespace nettal::test
