#include "store/profile_value.h"

#include "platform/platform.h"

namespace nettal {

namespace {

bool IsAscii(QByteArrayView value)
{
    for (const char c : value)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

QString ProfileValueText(QByteArrayView value)
{
    if (value.isEmpty())
        return QString();
    // Plain ASCII (nearly every value) converts faster as Latin-1, to the same text.
    return IsAscii(value) ? QString::fromLatin1(value) : QString::fromLocal8Bit(value);
}

Fixed64 ProfileValueCurrency(QByteArrayView value) { return ProfileValueNumber(value).value_or(Fixed64()); }

std::optional<Fixed64> ProfileValueNumber(QByteArrayView value)
{
    if (value.trimmed().isEmpty())
        return Fixed64();
    std::optional<Fixed64> parsed;
    if (IsAscii(value) && value.size() <= static_cast<qsizetype>(ProfileValueBufferSize)) {
        // Widened on the stack: the history reads three numbers for each of many records.
        char16_t wide[ProfileValueBufferSize];
        for (qsizetype i = 0; i < value.size(); ++i)
            wide[i] = static_cast<char16_t>(value[i]);
        parsed = Fixed64::parse(QStringView(wide, value.size()), platform().locale);
    } else {
        parsed = Fixed64::parse(ProfileValueText(value), platform().locale);
    }
    return parsed;
}

} // namespace nettal
