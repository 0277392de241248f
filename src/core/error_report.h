#pragma once

#include "core/run_time_error.h"

#include <QString>

#include <exception>
#include <utility>

namespace nettal {

// The common error report: three lines with the critical icon.
void ShowErrorReport(int number, const QString& description, const QString& procedure);

// Reports the exception currently being handled (call only inside a catch block).
void ReportCurrentException(const char* procedure);

// Runs body; an exception it throws is reported naming the procedure and swallowed, so the
// procedure returns with whatever its result held at that moment. Returns true when the body
// ran to its end.
template <class Body>
bool Guarded(const char* procedure, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        ReportCurrentException(procedure);
        return false;
    }
}

// Assertion reports: kind 0 support, 1 assertion, 2 not implemented, other unhandled.
void FatalError(const QString& where, unsigned char kind);

} // namespace nettal
