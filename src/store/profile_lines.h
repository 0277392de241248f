#pragma once

// The lines of a profile file, split as IniDocument::parse splits them, from bytes that may
// come in pieces: a file of many records is read through once without being held parsed.

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/ini_document.h"
#include "store/profile_text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace nettal {

// The lines of bytes one at a time. Without `final` the bytes may go on: a last line without
// its line end (or with a CR that may begin CR LF) is left for later.
class ProfileLineCursor {
public:
    explicit ProfileLineCursor(QByteArrayView bytes, bool final = true)
        : p_(bytes.data()), stop_(bytes.data() + bytes.size()), lf_(p_), final_(final)
    {
    }

    bool next(QByteArrayView& text, LineEnd& end)
    {
        if (p_ >= stop_)
            return false;
        // The next LF is kept between lines, so that a file of CR line ends is not searched
        // to its end at every line.
        if (lf_ < p_ || (lf_ < stop_ && *lf_ != '\n')) {
            const void* found = std::memchr(p_, '\n', static_cast<std::size_t>(stop_ - p_));
            lf_ = found ? static_cast<const char*>(found) : stop_;
        }
        const void* cr = std::memchr(p_, '\r', static_cast<std::size_t>(lf_ - p_));
        const char* eol = cr ? static_cast<const char*>(cr) : lf_;
        const char* after = eol + 1;
        if (eol == stop_) {
            if (!final_)
                return false;
            end = LineEnd::None;
            after = stop_;
        } else if (*eol == '\r') {
            if (after == stop_ && !final_)
                return false;
            end = after < stop_ && *after == '\n' ? LineEnd::CrLf : LineEnd::Cr;
            after += end == LineEnd::CrLf ? 1 : 0;
        } else {
            end = LineEnd::Lf;
        }
        text = QByteArrayView(p_, eol - p_);
        p_ = after;
        return true;
    }

    // Where the next line begins.
    const char* position() const { return p_; }

private:
    const char* p_;
    const char* stop_;
    const char* lf_;
    bool final_;
};

class ProfileLineSplitter {
public:
    // Calls onLine(text, end) for each line the bytes complete; false when onLine returned false.
    template <class OnLine>
    bool feed(QByteArrayView piece, OnLine&& onLine)
    {
        while (!carry_.isEmpty() && !piece.isEmpty()) {
            // Completes the carried line with the start of the piece, up to its line end and
            // the byte after it (which tells CR LF from CR).
            const char* eol = findEnd(piece.data(), piece.data() + piece.size());
            const qsizetype take = std::min<qsizetype>(piece.size(), eol - piece.data() + 2);
            carry_.append(piece.first(take));
            piece = piece.sliced(take);
            qsizetype used = 0;
            if (!split(carry_, false, onLine, used))
                return false;
            carry_.remove(0, used);
        }
        if (piece.isEmpty())
            return true;
        qsizetype used = 0;
        if (!split(piece, false, onLine, used))
            return false;
        carry_ = piece.sliced(used).toByteArray();
        return true;
    }

    // The last line, when the bytes do not end with a line end.
    template <class OnLine>
    bool finish(OnLine&& onLine)
    {
        qsizetype used = 0;
        const bool go = split(carry_, true, onLine, used);
        carry_.clear();
        return go;
    }

private:
    static const char* findEnd(const char* p, const char* stop)
    {
        for (; p < stop; ++p)
            if (*p == '\n' || *p == '\r')
                return p;
        return stop;
    }

    template <class OnLine>
    static bool split(QByteArrayView bytes, bool final, OnLine& onLine, qsizetype& used)
    {
        ProfileLineCursor cursor(bytes, final);
        QByteArrayView text;
        LineEnd end = LineEnd::None;
        while (cursor.next(text, end))
            if (!onLine(text, end))
                return false;
        used = cursor.position() - bytes.data();
        return true;
    }

    QByteArray carry_;
};

// Sections whose name holds '|' are transfer records.
inline bool IsRecordSection(QByteArrayView name) { return name.contains('|'); }

// The line parsed where it stands (the result points into `text`).
inline IniLine ParseProfileLine(QByteArrayView text, LineEnd end)
{
    return IniLine::parse(QByteArray::fromRawData(text.data(), text.size()), end);
}

inline qsizetype ProfileLineEndSize(LineEnd end) { return end == LineEnd::None ? 0 : (end == LineEnd::CrLf ? 2 : 1); }

// A 64-bit hash of a name as the profile functions match names (ASCII letters in any case),
// eight bytes at a time: it runs once for every record section of a file.
inline std::uint64_t ProfileNameHash(QByteArrayView name)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    // ASCII capitals of the eight bytes to small letters; other bytes stay.
    const auto fold = [](std::uint64_t x) {
        const std::uint64_t low = x & (0x7F * Ones);
        const std::uint64_t fromA = low + (0x80 - 'A') * Ones; // bit 7: at least 'A'
        const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * Ones; // bit 7: beyond 'Z'
        const std::uint64_t capital = fromA & ~pastZ & ~x & (0x80 * Ones);
        return x | (capital >> 2);
    };
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(name.size());
    const auto mix = [&h](std::uint64_t x) {
        h = (h ^ x) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    const char* p = name.data();
    qsizetype left = name.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t x = 0;
        std::memcpy(&x, p, 8);
        mix(fold(x));
    }
    if (left > 0) {
        std::uint64_t x = 0;
        std::memcpy(&x, p, static_cast<std::size_t>(left));
        mix(fold(x));
    }
    return h ^ (h >> 29);
}

// The text of a profile file as IniDocument::parse reads it: UTF-16 behind a byte-order mark
// decoded into `decoded`, a UTF-8 mark dropped.
QByteArrayView ProfileTextBody(QByteArrayView data, QByteArray& decoded);

// Every line of the bytes, as IniDocument::parse splits them; false when onLine stopped.
template <class OnLine>
bool ForEachProfileLine(QByteArrayView data, OnLine&& onLine)
{
    QByteArray decoded;
    ProfileLineSplitter splitter;
    return splitter.feed(ProfileTextBody(data, decoded), onLine) && splitter.finish(onLine);
}

// NotText: the file reads, but holds no text the profile functions read.
enum class ProfileRead : unsigned char { Missing, Read, Unreadable, NotText };

// Reads the file in pieces and calls onLine for each of its lines (until it returns false).
// Unreadable or NotText, with the reason, for a file that cannot be read or is no text the
// profile functions read; Missing for no file (which reads as an empty one).
template <class OnLine>
ProfileRead ReadProfileLines(const QString& path, QString* reason, OnLine&& onLine)
{
    FileSystem& fs = *platform().fileSystem;
    if (!fs.stamp(path))
        return ProfileRead::Missing;
    // The kind of text shows in the file's first bytes; UTF-16 is decoded whole.
    QByteArray head;
    bool started = false;
    bool utf16 = false;
    bool unreadable = false;
    bool stopped = false;
    QString why;
    ProfileLineSplitter splitter;
    const auto feed = [&](QByteArrayView bytes) {
        stopped = !splitter.feed(bytes, onLine);
        return !stopped;
    };
    const bool read = fs.readPieces(
        path,
        [&](QByteArrayView piece) {
            if (started)
                return feed(piece);
            head.append(piece);
            utf16 = OpensAsUtf16(head);
            if (utf16 || head.size() < ProfileTextProbeBytes)
                return true;
            started = true;
            why = ProfileTextProblem(head);
            unreadable = !why.isEmpty();
            QByteArrayView body = head;
            if (body.startsWith("\xEF\xBB\xBF"))
                body = body.sliced(3);
            const bool go = !unreadable && feed(body);
            head = QByteArray();
            return go;
        },
        &why);
    if (stopped)
        return ProfileRead::Read;
    if (read && !started) {
        // A short file, or UTF-16: checked and split whole.
        why = ProfileTextProblem(head);
        unreadable = !why.isEmpty();
        if (!unreadable)
            ForEachProfileLine(head, onLine);
    }
    if (!read || unreadable) {
        if (reason)
            *reason = why;
        return unreadable ? ProfileRead::NotText : ProfileRead::Unreadable;
    }
    if (started)
        splitter.finish(onLine);
    return ProfileRead::Read;
}

} // namespace nettal
