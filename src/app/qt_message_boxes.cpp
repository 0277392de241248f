#include "app/qt_message_boxes.h"

#include "app/message_box_form.h"
#include "core/texts.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QEventLoop>

namespace nettal {

namespace {

// The answer a box gives when it is closed without a choice.
MsgAnswer escapeAnswer(MsgButtons buttons)
{
    // The answer is one the caller offered and the most cautious of them: a YesNo question gives
    // No, not Cancel.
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

// While a box waits without being modal, the user's input to the program's other windows goes
// nowhere, as with a modal box: nothing else the program does runs inside the question.
class InputOnlyTo final : public QObject {
public:
    explicit InputOnlyTo(const QWidget* box) : box_(box) { qApp->installEventFilter(this); }
    ~InputOnlyTo() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() == box_)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin: return true;
        case QEvent::Close: return event->spontaneous();
        default: return false;
        }
    }

private:
    const QWidget* box_;
};

// A box the user has asked for takes the keyboard: one asked from the program's active window,
// or one of the start, before the program's event loop runs (the user has just started it).
bool TakesTheKeyboard() { return OwnWindowActive() || QThread::currentThread()->loopLevel() == 0; }

// Shows a box the program raised on its own (a poll, a timer) while the user works in
// another program: it appears in front and asks for attention, and a key typed there never
// answers it. Qt's X11 platform activates every modal window it maps, so the box is not modal
// and keeps the input to itself instead. Answers as exec() does.
int WaitUnactivated(QMessageBox& box)
{
    box.setWindowModality(Qt::NonModal);
    box.setAttribute(Qt::WA_ShowWithoutActivating);
    const InputOnlyTo onlyTheBox(&box);
    QEventLoop waiting;
    int answer = QMessageBox::Cancel;
    QObject::connect(&box, &QDialog::finished, &waiting, [&](int result) {
        answer = result;
        waiting.quit();
    });
    box.show();
    box.raise();
    QApplication::alert(&box);
    waiting.exec();
    return answer;
}

} // namespace

std::unique_ptr<QMessageBox> CreateMessageBox(const QStringList& lines, MsgButtons buttons, MsgIcon icon)
{
    // Lines of label and value held apart by tabs show as a form, the values in one column.
    const BoxLines split = SplitFormRows(lines);
    // A child of the window that asked opens centred over it and stays in front of it.
    auto box = std::make_unique<QMessageBox>(toQt(icon), BoxText::tr("Nettal"), split.text.join(QLatin1Char('\n')),
                                             toQt(buttons), AskingWindow());
    box->setTextFormat(Qt::PlainText);
    AddFormRows(box.get(), split.rows);
    return box;
}

MsgAnswer QtMessageBoxes::show(const QStringList& lines, MsgButtons buttons, MsgIcon icon)
{
    if (dismissing_)
        return escapeAnswer(buttons);
    const std::unique_ptr<QMessageBox> box = CreateMessageBox(lines, buttons, icon);
    open_.append(box.get());
    const int result = TakesTheKeyboard() ? box->exec() : WaitUnactivated(*box);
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
    // Set before the boxes are closed, so that a show() returning from exec() finds it. Entries
    // leave open_ there, not in this loop.
    dismissing_ = true;
    for (const QPointer<QMessageBox>& box : std::as_const(open_))
        if (box)
            box->done(QMessageBox::Cancel);
}

} // namespace nettal
