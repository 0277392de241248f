#pragma once

#include <QStringList>

namespace nettal {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Critical, Exclamation, Information, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// Every modal message box of the program goes through this seam. The lines are shown one per
// line; an empty string is an empty line.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgAnswer show(const QStringList& lines, MsgButtons buttons, MsgIcon icon) = 0;
};

} // namespace nettal
