/*
 * Cuts text fields at their first NUL, or drops blanks and control characters from them. Each
 * function works under Guarded, so a failure is reported and does not reach the caller as an
 * exception.
 */
#include "core/text_tools.h"

#include "core/error_report.h"

namespace nettal {

QString StripNull(const QString& text)
{
    QString result;
    Guarded("StripNull", [&] {
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul < 0)
            raiseInvalidCall();
        result = text.left(nul);
    });
    return result;
}

QString StripNull(const QByteArray& field)
{
    QString result;
    Guarded("StripNull", [&] {
        const qsizetype nul = field.indexOf('\0');
        if (nul < 0)
            raiseInvalidCall();
        // Cut before decoding, so leftover bytes after the NUL never reach the conversion.
        result = QString::fromLocal8Bit(field.left(nul));
    });
    return result;
}

QString StringWithoutBlanks(const QString& text, bool flag)
{
    QString result;
    Guarded("StringWithoutBlanks", [&] {
        // The return leaves only the lambda, which counts as a normal end: nothing is reported.
        if (text.isEmpty() || text.size() >= 32000)
            return;
        result.reserve(text.size());
        for (const QChar c : text) {
            // With the flag false only blanks go; every caller passes true.
            const bool drop = flag ? c.unicode() <= 32 : c.unicode() == 32;
            if (!drop)
                result.append(c);
        }
    });
    return result;
}

} // namespace nettal
