/*
 * Turns a run of write outcomes into one pending trouble, shared through the store's internals,
 * and calls the listener only when that trouble begins or ends.
 */
#include "store/write_trouble.h"

#include "store/store_state.h"
namespace nettal {

namespace {

struct TroubleState {
    std::optional<WriteTrouble> current;
    WriteTroubleListener listener;
};

TroubleState& state() { return store().internals.get<TroubleState>(); }

} // namespace

void SetWriteTroubleListener(WriteTroubleListener listener) { state().listener = std::move(listener); }

void ReportWriteOutcome(const QString& file, bool written, const QString& reason)
{
    TroubleState& s = state();
    if (written) {
        // Only the file that caused the trouble can end it: while a.ini is failing, a good write
        // of b.ini changes nothing.
        if (!s.current || s.current->file != file)
            return;
        s.current.reset();
    } else {
        // A second failure of a file already reported is no news, whatever its words.
        if (s.current)
            return;
        s.current = WriteTrouble{file, reason};
    }
    if (s.listener)
        s.listener(s.current);
}

std::optional<WriteTrouble> CurrentWriteTrouble() { return state().current; }

// Forgets the listener too, and does so without calling it.
void ResetWriteTrouble() { state() = TroubleState{}; }

} // namespace nettal
