#pragma once

#include "platform/message_boxes.h"

#include <QPointer>

#include <memory>

class QMessageBox;

namespace nettal {

// The box QtMessageBoxes shows, not yet shown: a child of the window that asked
// (AskingWindow), or of none.
std::unique_ptr<QMessageBox> CreateMessageBox(const QStringList& lines, MsgButtons buttons, MsgIcon icon);

// Message boxes as QMessageBox titled "Nettal", lines joined by line breaks. A system quit
// request dismisses the open box and answers every later box at once with its escape answer,
// so the orderly shutdown is never held up by a question. A box asked while the program runs
// and none of its windows is active (a poll, a timer) shows without taking the keyboard and
// asks for attention; the boxes of the start take it as before.
class QtMessageBoxes final : public MessageBoxes {
public:
    MsgAnswer show(const QStringList& lines, MsgButtons buttons, MsgIcon icon) override;
    // Dismisses the open boxes; from now on boxes are answered without being shown.
    void dismissAll();

private:
    bool dismissing_ = false;
    QList<QPointer<QMessageBox>> open_;
};

} // namespace nettal
