#include "store/profile_text.h"

#include "core/texts.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace nettal {

namespace {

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

QStringConverter::Encoding Utf16Of(ProfileEncoding encoding)
{
    return encoding == ProfileEncoding::Utf16Be ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
}

QByteArrayView ByteOrderMark(ProfileEncoding encoding)
{
    return encoding == ProfileEncoding::Utf16Be ? QByteArrayView("\xFE\xFF", 2) : QByteArrayView("\xFF\xFE", 2);
}

} // namespace

DecodedProfile DecodeUtf16Profile(QByteArrayView data)
{
    DecodedProfile result;
    if (StartsWith(data, "\xFF\xFE"))
        result.encoding = ProfileEncoding::Utf16Le;
    else if (StartsWith(data, "\xFE\xFF"))
        result.encoding = ProfileEncoding::Utf16Be;
    else
        return result;
    result.kind = DecodedProfile::Kind::Damaged;
    if (data.size() % 2 != 0)
        return result;
    // A second mark is a character of the text, not skipped.
    QStringDecoder decoder(Utf16Of(result.encoding), QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(data.sliced(2));
    if (decoder.hasError())
        return result;
    QByteArray local = text.toLocal8Bit();
    // Written back, the file must be the same bytes: nothing of it may be lost on the way.
    if (EncodeProfileText(local, result.encoding) != data)
        return result;
    result.kind = DecodedProfile::Kind::Decoded;
    result.text = std::move(local);
    return result;
}

QByteArray EncodeProfileText(const QByteArray& text, ProfileEncoding encoding)
{
    if (encoding == ProfileEncoding::Bytes)
        return text;
    QStringEncoder encoder(Utf16Of(encoding), QStringConverter::Flag::Stateless);
    QByteArray out = ByteOrderMark(encoding).toByteArray();
    out += encoder.encode(QString::fromLocal8Bit(text));
    return out;
}

QString ProfileTextProblem(QByteArrayView file)
{
    const DecodedProfile utf16 = DecodeUtf16Profile(file);
    if (utf16.kind == DecodedProfile::Kind::Damaged)
        return StoreText::tr("it is UTF-16 text that is damaged (an odd length or a broken character)");
    const QByteArrayView data = utf16.kind == DecodedProfile::Kind::Decoded ? QByteArrayView(utf16.text) : file;
    const QByteArrayView probe = data.first(std::min(data.size(), ProfileTextProbeBytes));
    if (utf16.kind == DecodedProfile::Kind::NotUtf16 && LooksLikeUtf16(probe))
        return StoreText::tr("it is UTF-16 text without a byte-order mark, which Nettal does not read");
    if (!probe.isEmpty() && std::all_of(probe.begin(), probe.end(), [](char c) { return c == '\0'; }))
        return StoreText::tr("it holds only NUL bytes, so it is no text file");
    // More than one byte in twenty that no text holds: binary data, not a damaged line.
    const auto binary = std::count_if(probe.begin(), probe.end(), IsBinaryByte);
    if (binary * 20 > probe.size())
        return StoreText::tr("it holds binary data, so it is no text file");
    return {};
}

} // namespace nettal
