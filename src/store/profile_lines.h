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
#include <cstring>
#include <optional>

namespace nettal {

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
        const char* p = bytes.data();
        const char* const stop = p + bytes.size();
        // The next LF at or after p; kept between lines so that a file of CR line ends is not
        // searched to its end at every line.
        const char* lf = p;
        while (p < stop) {
            if (lf < p || (lf < stop && *lf != '\n')) {
                const void* found = std::memchr(p, '\n', static_cast<std::size_t>(stop - p));
                lf = found ? static_cast<const char*>(found) : stop;
            }
            const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(lf - p));
            const char* eol = cr ? static_cast<const char*>(cr) : lf;
            if (eol == stop) {
                if (!final)
                    break;
                if (!onLine(QByteArrayView(p, stop - p), LineEnd::None))
                    return false;
                p = stop;
                break;
            }
            LineEnd end = LineEnd::Lf;
            const char* next = eol + 1;
            if (*eol == '\r') {
                if (next == stop && !final)
                    break;
                if (next < stop && *next == '\n') {
                    end = LineEnd::CrLf;
                    ++next;
                } else {
                    end = LineEnd::Cr;
                }
            }
            if (!onLine(QByteArrayView(p, eol - p), end))
                return false;
            p = next;
        }
        used = p - bytes.data();
        return true;
    }

    QByteArray carry_;
};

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

enum class ProfileRead : unsigned char { Missing, Read, Unreadable };

// Reads the file and calls onLine for each of its lines (until it returns false). Unreadable,
// with the reason, for a file that cannot be read or is no text the profile functions read;
// Missing for no file (which reads as an empty one).
template <class OnLine>
ProfileRead ReadProfileLines(const QString& path, QString* reason, OnLine&& onLine)
{
    FileSystem& fs = *platform().fileSystem;
    if (!fs.stamp(path))
        return ProfileRead::Missing;
    QString why;
    const std::optional<QByteArray> data = fs.readAll(path, &why);
    if (data)
        why = ProfileTextProblem(*data);
    if (!data || !why.isEmpty()) {
        if (reason)
            *reason = why;
        return ProfileRead::Unreadable;
    }
    ForEachProfileLine(*data, onLine);
    return ProfileRead::Read;
}

} // namespace nettal
