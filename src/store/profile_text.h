#pragma once

// Whether a settings file's bytes are text the profile functions can read: single-byte or
// UTF-8 lines, or UTF-16 opened by a byte-order mark (either byte order), which is read as the
// local 8-bit text it holds and written back as UTF-16 in the same order with its mark. A
// file that is not (only NUL bytes, UTF-16 without a mark, binary data) reads as nothing, so a
// write to it would add its sections to bytes it could not see.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace nettal {

enum class ProfileEncoding : unsigned char { Bytes, Utf16Le, Utf16Be };

struct DecodedProfile {
    enum class Kind : unsigned char { NotUtf16, Decoded, Damaged };
    Kind kind = Kind::NotUtf16;
    ProfileEncoding encoding = ProfileEncoding::Bytes;
    QByteArray text; // Decoded: the local 8-bit text, without the mark
};

// UTF-16 behind a byte-order mark as local 8-bit text. Damaged when it would not give back the
// same bytes when written again (an odd length, a lone surrogate): such a file is not read.
DecodedProfile DecodeUtf16Profile(QByteArrayView data);
// The text as the file of that encoding holds it (UTF-16: with its byte-order mark).
QByteArray EncodeProfileText(const QByteArray& text, ProfileEncoding encoding);

// Empty for readable text; otherwise why it is not, in the user's words.
QString ProfileTextProblem(QByteArrayView data);

// How much of a file's start ProfileTextProblem judges a file that is not UTF-16 by: readers
// that stream a file check that much before they go on.
inline constexpr qsizetype ProfileTextProbeBytes = 4096;

// Whether the bytes open with a UTF-16 byte-order mark (either order): such a file is
// decoded whole.
inline bool OpensAsUtf16(QByteArrayView data) { return data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"); }

} // namespace nettal
