#include "ui/history/csv_export.h"

#include "core/run_time_error.h"
#include "core/texts.h"
#include "format/value_format.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "ui/history/history_texts.h"

#include <algorithm>
#include <functional>

namespace nettal {

// For example, with filter 1 "/tmp/ log " becomes "/tmp/log.csv", while "Log.CSV" stays as it is.
QString ExportFileName(const QString& chosen, int filterIndex)
{
    // Blanks typed around the name go, also where the dialog put the folder before it.
    QString name = chosen.trimmed();
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        name = name.left(slash + 1) + name.mid(slash + 1).trimmed();
    if (filterIndex == 1 && (name.size() < 5 || !name.right(4).toLower().endsWith(QLatin1String(".csv"))))
        name += QStringLiteral(".csv");
    return name;
}

QString FormulaSafe(const QString& field)
{
    // front() needs at least one character, so an empty field skips the test.
    if (!field.isEmpty()) {
        const QChar first = field.front();
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
            || first == QLatin1Char('@'))
            return QLatin1Char('\'') + field;
    }
    return field;
}

QString CsvTextField(const QString& field)
{
    // The guard looks at what a spreadsheet sees as the cell's first character, which is the
    // content inside the quotes.
    const QString guarded = FormulaSafe(field);
    const bool mustQuote = std::any_of(guarded.begin(), guarded.end(), [](QChar c) {
        return c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
    if (!mustQuote)
        return guarded;
    QString quoted = guarded;
    // Quotes are doubled before the outer pair goes on, or that pair would be doubled too: a;"b"
    // becomes "a;""b""".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool FormHistoryCsv(const QList<HistoryEntry>& entries, const std::function<bool(const QByteArray&)>& piece)
{
    // Converted a few thousand lines at a time: the whole text as UTF-16 beside its bytes would
    // take three times the file. Lines end in ASCII, so the pieces' bytes join to the whole's.
    constexpr qsizetype PieceChars = 64 * 1024;
    QString text =
        QStringLiteral("\"ID\";\"Date\";\"Time\";\"Duration\";\"Bytes sent\";\"Bytes rcvd\";\"IP address\"\r\n");
    text.reserve(PieceChars + 1024);
    const QChar sep = QLatin1Char(';');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const HistoryEntry& e = entries.at(i);
        text += QString::number(RecordId(static_cast<qint32>(i + 1), e)) + sep + CsvTextField(e.Date) + sep
            + CsvTextField(e.Time) + sep + FinaliseTime(e.Duration) + sep + PlainNumber(e.Sent) + sep
            + PlainNumber(e.Rcvd) + sep + CsvTextField(e.IPAddress) + QStringLiteral("\r\n");
        if (text.size() >= PieceChars) {
            if (!piece(text.toLocal8Bit()))
                return false;
            text.resize(0);
        }
    }
    return text.isEmpty() || piece(text.toLocal8Bit());
}

QByteArray HistoryCsv(const QList<HistoryEntry>& entries)
{
    QByteArray out;
    FormHistoryCsv(entries, [&](const QByteArray& piece) {
        out += piece;
        return true;
    });
    return out;
}

QByteArray CsvHeaderLine(const QStringList& names)
{
    QString text;
    // An empty text marks the first name, which gets no separator before it.
    for (const QString& name : names)
        text += (text.isEmpty() ? QString() : QStringLiteral(";")) + QLatin1Char('"') + name + QLatin1Char('"');
    return (text + QStringLiteral("\r\n")).toLocal8Bit();
}

QByteArray CsvDataLine(const QStringList& fields)
{
    return (fields.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toLocal8Bit();
}

void WriteHistoryCsv(const QString& path, const QList<HistoryEntry>& entries)
{
    QString reason;
    // Written as it is formed: the file is replaced only once all of it is written.
    const bool written = platform().fileSystem->writeStream(
        path,
        [&](const FileSystem::ByteSink& sink) {
            return FormHistoryCsv(entries, [&](const QByteArray& piece) { return sink(piece); });
        },
        &reason);
    if (!written)
        raiseError(ErrFileIo, reason.isEmpty() ? ErrorText::tr("Path/File access error") : reason);
}

} // namespace nettal
