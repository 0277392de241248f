#pragma once

// Writes that fail while the program runs on (the crash journal at its interval): the user is
// told once when writing starts failing and once more when it works again, not at every try.

#include <QString>

#include <functional>
#include <optional>

namespace nettal {

struct WriteTrouble {
    QString file;
    QString reason; // the system's words
    bool operator==(const WriteTrouble&) const = default;
};

// Called when the trouble begins (with it) and when it ends (nullopt).
using WriteTroubleListener = std::function<void(const std::optional<WriteTrouble>&)>;
void SetWriteTroubleListener(WriteTroubleListener listener);

// The outcome of one write; the listener hears only of changes.
void ReportWriteOutcome(const QString& file, bool written, const QString& reason);
std::optional<WriteTrouble> CurrentWriteTrouble();
void ResetWriteTrouble();

} // namespace nettal
