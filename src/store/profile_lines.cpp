/*
 * Finds where a profile's text starts; for UTF-16 the returned view points into the caller's
 * `decoded`, which must outlive it.
 */
#include "store/profile_lines.h"

namespace nettal {

QByteArrayView ProfileTextBody(QByteArrayView data, QByteArray& decoded)
{
    DecodedProfile utf16 = DecodeUtf16Profile(data);
    if (utf16.kind == DecodedProfile::Kind::Decoded) {
        decoded = std::move(utf16.text);
        data = decoded;
    }
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    return data;
}

} // namespace nettal
