/*
 * Gives NamedChoiceList its own accessibility interface, which reports the current entry as the
 * value and leaves the name to Qt's general widget rules. The list's constructor registers a
 * factory with Qt; when an assistive tool asks about such a list, Qt calls the factory, which
 * wraps the list.
 */
#include "ui/named_choice_list.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

namespace nettal {

namespace {

class NamedChoiceListAccessible final : public QAccessibleWidget {
public:
    explicit NamedChoiceListAccessible(NamedChoiceList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return list()->currentText();
        // The name: the accessible name, else the label's text without its access key.
        return QAccessibleWidget::text(t);
    }

    // The entries, as Qt's own list offers them.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        // The popup's view is the only child, at index 0; indexOfChild must give the same answer
        // in reverse.
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        // Both actions toggle the popup, so repeating one closes what it opened.
        if (action == showMenuAction() || action == pressAction()) {
            if (list()->view()->isVisible())
                list()->hidePopup();
            else
                list()->showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* NamedChoiceListFactory(const QString& className, QObject* object)
{
    // Qt offers the factory other classes too; null passes them on, and the check is what makes
    // the cast below valid.
    if (className != QLatin1String(NamedChoiceList::staticMetaObject.className()) || !object)
        return nullptr;
    return new NamedChoiceListAccessible(static_cast<NamedChoiceList*>(object));
}

} // namespace

NamedChoiceList::NamedChoiceList(QWidget* parent) : QComboBox(parent)
{
    // The static's initialiser runs once, however many lists are made.
    static const bool installed = [] {
        QAccessible::installFactory(NamedChoiceListFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setEditable(false);
}

} // namespace nettal
