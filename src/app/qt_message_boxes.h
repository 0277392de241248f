#pragma once

#include "platform/message_boxes.h"

#include <QPointer>

#include <memory>

class QMessageBox;

namespace nettal {

// The box QtMessageBoxes shows, not yet shown: a child of the program's active window, or of
// none when no window of the program is active.
std::unique_ptr<QMessageBox> CreateMessageBox(const QStringList& lines, MsgButtons buttons, MsgIcon icon);

// Message boxes as QMessageBox titled "Nettal", lines joined by line breaks. A system quit
// request dismisses the open box and answers every later box at once with its escape answer,
// so the orderly shutdown is never held up by a question.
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
