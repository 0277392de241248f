#include "app/qt_message_boxes.h"

#include "core/texts.h"
#include "ui/window_placement.h"

#include <QMessageBox>

namespace nettal {

namespace {

// The answer a box gives when it is closed without a choice.
MsgAnswer escapeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::OkCancel: return MsgAnswer::Cancel;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::Cancel;
}

QMessageBox::Icon toQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

} // namespace

std::unique_ptr<QMessageBox> CreateMessageBox(const QStringList& lines, MsgButtons buttons, MsgIcon icon)
{
    // A child of the window that asked opens centred over it and stays in front of it.
    auto box = std::make_unique<QMessageBox>(toQt(icon), BoxText::tr("Nettal"), lines.join(QLatin1Char('\n')),
                                             toQt(buttons), AskingWindow());
    box->setTextFormat(Qt::PlainText);
    return box;
}

MsgAnswer QtMessageBoxes::show(const QStringList& lines, MsgButtons buttons, MsgIcon icon)
{
    if (dismissing_)
        return escapeAnswer(buttons);
    const std::unique_ptr<QMessageBox> box = CreateMessageBox(lines, buttons, icon);
    open_.append(box.get());
    const int result = box->exec();
    open_.removeAll(box.get());
    if (dismissing_)
        return escapeAnswer(buttons);
    switch (result) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: return escapeAnswer(buttons);
    }
}

void QtMessageBoxes::dismissAll()
{
    dismissing_ = true;
    for (const QPointer<QMessageBox>& box : std::as_const(open_))
        if (box)
            box->done(QMessageBox::Cancel);
}

} // namespace nettal
