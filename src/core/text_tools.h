#pragma once

#include <QByteArray>
#include <QString>

namespace nettal {

// The part of a fixed text field before its first NUL. A text without any NUL is an invalid
// call: it is reported and the result is empty.
QString StripNull(const QString& text);
QString StripNull(const QByteArray& field);

// The text without blanks (32) and control characters (0 to 31). Texts of 32000 characters
// or more give the empty text. The flag is kept for callers; every caller passes true.
QString StringWithoutBlanks(const QString& text, bool flag);

} // namespace nettal
