#pragma once

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

namespace nettal {

// One Proxy (a QProxyStyle that takes its base style) over a fresh copy of the application's
// style, shared by the widgets that want it while the application's style stays; null when that
// style cannot be made. The application owns it.
template <typename Proxy>
QStyle* SharedProxyOfApplicationStyle()
{
    static QPointer<QStyle> shared;
    static QString madeFor;
    const QString name = QApplication::style()->name();
    if (!shared || madeFor != name) {
        QStyle* base = QStyleFactory::create(name);
        if (!base)
            return nullptr;
        shared = new Proxy(base);
        shared->setParent(qApp);
        madeFor = name;
    }
    return shared;
}

} // namespace nettal
