/*
 * Collects what a window or menu shows as flat lists that tests can check. TextsOf walks the
 * window and its descendants and asks each widget, by its Qt type, for its texts; KeyedControlsOf
 * walks the same tree for controls that take focus and pairs their captions with the keys that
 * AccessKeyOf reads from them. Entries carry the object's name and, for texts, the property, so a
 * failing test can point at the place. The lists are snapshots: after a change to the window they
 * must be collected again.
 */
#include "window_texts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace nettal::test {

namespace {

// Objects without a name are reported by their class, such as "QLabel", so different unnamed
// widgets can share one label in the results.
QString NameOf(const QObject* object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

void Add(std::vector<ShownText>& out, const QObject* object, const char* what, const QString& text)
{
    if (!text.isEmpty())
        out.push_back({NameOf(object) + QLatin1Char('.') + QLatin1String(what), text});
}

void AddActions(std::vector<ShownText>& out, const QList<QAction*>& actions)
{
    for (const QAction* action : actions) {
        if (action->isSeparator())
            continue;
        Add(out, action, "text", action->text());
        if (action->menu())
            Add(out, action->menu(), "title", action->menu()->title());
    }
}

// The label that names a control: a label whose buddy it is.
const QLabel* LabelOf(const QWidget* control)
{
    // The link is stored on the label and not on the control, so the labels of the whole window
    // have to be searched.
    for (const QLabel* label : control->window()->findChildren<QLabel*>())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

} // namespace

QChar AccessKeyOf(const QString& caption)
{
    // Stops one short of the end, so a lone '&' as the last character marks nothing. For "Save &&
    // &Quit" the pair is stepped over as a whole and the result is 'Q'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

std::vector<ShownText> TextsOf(QWidget* window)
{
    std::vector<ShownText> out;
    Add(out, window, "windowTitle", window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren leaves out the window itself, whose own tool tip and actions count too.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        Add(out, w, "toolTip", w->toolTip());
        Add(out, w, "accessibleName", w->accessibleName());
        Add(out, w, "accessibleDescription", w->accessibleDescription());
        if (auto* label = qobject_cast<QLabel*>(w))
            Add(out, w, "text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            Add(out, w, "text", button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w))
            Add(out, w, "title", group->title());
        if (auto* list = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < list->count(); ++i)
                Add(out, w, "item", list->itemText(i));
        if (auto* field = qobject_cast<QLineEdit*>(w)) {
            Add(out, w, "text", field->text());
            Add(out, w, "placeholderText", field->placeholderText());
        }
        // QPlainTextEdit and QTextEdit do not derive from each other, so each needs its own cast.
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
            Add(out, w, "text", edit->toPlainText());
        if (auto* edit = qobject_cast<QTextEdit*>(w))
            Add(out, w, "text", edit->toPlainText());
        // A view may have no model yet. A table's header is itself an item view on the same model,
        // so the same column text can appear more than once.
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                Add(out, w, "header", view->model()->headerData(c, Qt::Horizontal).toString());
        AddActions(out, w->actions());
    }
    return out;
}

std::vector<ShownText> TextsOf(QMenu* menu)
{
    std::vector<ShownText> out;
    Add(out, menu, "title", menu->title());
    AddActions(out, menu->actions());
    return out;
}

std::vector<KeyedControl> KeyedControlsOf(QWidget* window)
{
    std::vector<KeyedControl> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            caption = button->text();
        else if (qobject_cast<QComboBox*>(w)) {
            const QLabel* label = LabelOf(w);
            if (!label)
                continue; // a list without a label has no caption to carry a key
            // For a list the key sits in its label: pressing it moves the focus to the label's
            // buddy.
            caption = label->text();
        } else
            continue;
        out.push_back({NameOf(w), caption, AccessKeyOf(caption)});
    }
    return out;
}

std::vector<KeyedControl> KeyedControlsOf(QMenu* menu)
{
    std::vector<KeyedControl> out;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            out.push_back({NameOf(action), action->text(), AccessKeyOf(action->text())});
    return out;
}

} // namespace nettal::test
