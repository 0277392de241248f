#pragma once

#include <QString>

#include <stdexcept>

namespace nettal {

// The program's own run-time failures, numbered consistently across the program.
enum ErrorNumber : int {
    ErrInvalidCall = 5, // a procedure called with an argument it cannot take
    ErrOverflow = 6, // a value does not fit its field
    ErrSubscript = 9, // index out of range
    ErrTypeMismatch = 13, // a text that is not a number or date
    ErrFileIo = 75, // a file could not be copied, written or removed
};

class RunTimeError : public std::runtime_error {
public:
    RunTimeError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {
    }
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseTypeMismatch();
[[noreturn]] void raiseSubscript();
[[noreturn]] void raiseInvalidCall();
[[noreturn]] void raiseError(int number, const QString& description);

} // namespace nettal
