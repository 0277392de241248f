#include "store/profile_text.h"

#include "core/texts.h"

#include <algorithm>

namespace nettal {

namespace {

// Enough of the file to tell its kind.
constexpr qsizetype ProbeBytes = 4096;

bool StartsWith(QByteArrayView data, QByteArrayView prefix) { return data.startsWith(prefix); }

// ASCII text in UTF-16 without a byte-order mark: a NUL in every other byte, on one side.
bool LooksLikeUtf16(QByteArrayView probe)
{
    const qsizetype pairs = probe.size() / 2;
    if (pairs < 2)
        return false;
    qsizetype evenNul = 0;
    qsizetype oddNul = 0;
    for (qsizetype i = 0; i + 1 < probe.size(); i += 2) {
        evenNul += probe[i] == '\0';
        oddNul += probe[i + 1] == '\0';
    }
    const auto most = [pairs](qsizetype n) { return n * 10 >= pairs * 9; };
    const auto few = [pairs](qsizetype n) { return n * 10 <= pairs; };
    return (most(oddNul) && few(evenNul)) || (most(evenNul) && few(oddNul));
}

// Control bytes that no line of text holds (tab, line breaks, form feed and the DOS end
// of file mark do). A stray one, a NUL in a value say, is read and kept as it is.
bool IsBinaryByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != '\v' && u != 0x1a) || u == 0x7f;
}

} // namespace

QString ProfileTextProblem(QByteArrayView data)
{
    const QByteArrayView probe = data.first(std::min(data.size(), ProbeBytes));
    if (StartsWith(data, "\xFF\xFE") || StartsWith(data, "\xFE\xFF") || LooksLikeUtf16(probe))
        return StoreText::tr("it is UTF-16 text, which Nettal does not read");
    if (!probe.isEmpty() && std::all_of(probe.begin(), probe.end(), [](char c) { return c == '\0'; }))
        return StoreText::tr("it holds only NUL bytes, so it is no text file");
    // More than one byte in twenty that no text holds: binary data, not a damaged line.
    const auto binary = std::count_if(probe.begin(), probe.end(), IsBinaryByte);
    if (binary * 20 > probe.size())
        return StoreText::tr("it holds binary data, so it is no text file");
    return {};
}

} // namespace nettal
