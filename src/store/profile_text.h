#pragma once

// Whether a settings file's bytes are text the profile functions can read: single-byte or
// UTF-8 lines. A file that is not (only NUL bytes, UTF-16, binary data) reads as nothing, so a
// write to it would add its sections to bytes it could not see.

#include <QByteArrayView>
#include <QString>

namespace nettal {

// Empty for readable text; otherwise why it is not, in the user's words.
QString ProfileTextProblem(QByteArrayView data);

} // namespace nettal
