/*
 * Takes over the display of long plain tool tips through an event filter on the application
 * object. For a widget's tool-tip event the filter asks WrappedToolTip what to show. If that
 * differs from the widget's own text, the filter shows it and consumes the event; otherwise Qt
 * handles the event as usual.
 */
#include "ui/tool_tip_wrap.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace nettal {

QString WrappedToolTip(const QString& text)
{
    // A 70-character tip passes unchanged, a 71-character one becomes a paragraph. Escaping keeps
    // a "<" in plain text from being read as markup.
    if (text.size() <= ToolTipWrapFrom || Qt::mightBeRichText(text))
        return text;
    // A rich-text tip wraps; the line breaks the text has stay.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

namespace {

class ToolTipWrap final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString text = widget->toolTip();
        const QString shown = WrappedToolTip(text);
        // Equal texts mean a short, empty or already rich tip.
        if (shown == text)
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shown, widget, QRect(),
                           widget->toolTipDuration());
        return true;
    }
};

} // namespace

void InstallToolTipWrap(QCoreApplication* application)
{
    // Once per application object, which owns it.
    const QString name = QStringLiteral("nettal-tool-tip-wrap");
    if (application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* wrap = new ToolTipWrap(application);
    wrap->setObjectName(name);
    application->installEventFilter(wrap);
}

} // namespace nettal
