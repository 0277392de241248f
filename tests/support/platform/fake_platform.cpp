/*
 * Stands in for message boxes: each one is recorded, then shown to the test's callback, then
 * answered.
 */
#include "support/platform/fake_platform.h"

namespace nettal::test {

MsgAnswer FakeMessageBoxes::show(const QStringList& lines, MsgButtons buttons, MsgIcon icon)
{
    shown.push_back({lines, buttons, icon});
    if (onShow)
        onShow(shown.back());
    // Read after onShow, so the callback can still queue the answer to the box that is open.
    if (!script.empty()) {
        const MsgAnswer a = script.front();
        script.pop_front();
        return a;
    }
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    default: return MsgAnswer::Ok;
    }
}

bool FakeMessageBoxes::anyContains(const QString& fragment) const { return countContaining(fragment) > 0; }

// Counts boxes, not occurrences: a box with the fragment twice counts once.
int FakeMessageBoxes::countContaining(const QString& fragment) const
{
    int n = 0;
    for (const ShownBox& b : shown)
        if (b.text().contains(fragment))
            ++n;
    return n;
}

} // namespace nettal::test
