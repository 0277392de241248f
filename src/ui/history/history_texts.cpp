/*
 * Turns a history record into the strings shown in the log cells, the range boxes and the details
 * box. All three take the number from RecordId, the duration from FinaliseTime and the byte counts
 * from PlainNumber, so a record reads alike in each place. Only the log cells put a placeholder
 * where a text is empty; the other two show it empty.
 */
#include "ui/history/history_texts.h"

#include "core/texts.h"
#include "format/value_format.h"
#include "platform/platform.h"

namespace nettal {

namespace {

// QT_TRANSLATE_NOOP at the callers only marks the literal for extraction; the translation is
// looked up here.
QString OrPlaceholder(const QString& text, const char* placeholder)
{
    return text.isEmpty() ? HistoryText::tr(placeholder) : text;
}

} // namespace

QString LogColumnHeader(int column)
{
    // The order must follow LogColumn, whose values index this table.
    static const char* const headers[LogColumnCount] = {
        QT_TRANSLATE_NOOP("History", "ID"),         QT_TRANSLATE_NOOP("History", "Date"),
        QT_TRANSLATE_NOOP("History", "Time"),       QT_TRANSLATE_NOOP("History", "Duration"),
        QT_TRANSLATE_NOOP("History", "Bytes sent"), QT_TRANSLATE_NOOP("History", "Bytes rcvd"),
        QT_TRANSLATE_NOOP("History", "IP address")};
    // Columns -1 and LogColumnCount both give an empty text instead of reading outside the table.
    return column >= 0 && column < LogColumnCount ? HistoryText::tr(headers[column]) : QString();
}

QString PlainNumber(Fixed64 value) { return value.toText(platform().locale); }

QString LogCellText(std::int32_t k, const HistoryEntry& entry, int column)
{
    switch (column) {
    case LogId: return QString::number(RecordId(k, entry));
    case LogDate: return OrPlaceholder(entry.Date, QT_TRANSLATE_NOOP("History", "(no date)"));
    case LogTime: return OrPlaceholder(entry.Time, QT_TRANSLATE_NOOP("History", "(no time)"));
    case LogDuration: return FinaliseTime(entry.Duration);
    case LogSent: return PlainNumber(entry.Sent);
    case LogRcvd: return PlainNumber(entry.Rcvd);
    case LogIPAddress: return OrPlaceholder(entry.IPAddress, QT_TRANSLATE_NOOP("History", "[no IP logged]"));
    default: return {};
    }
}

QString RangeBoxText(std::int32_t k, const HistoryEntry& entry)
{
    // One arg call fills all places in a single pass, so a "%1" inside a record's date or IP text
    // stays literal.
    return HistoryText::tr("%1.) %2/%3 (%4) S:%5; R:%6 (IP: %7)")
        .arg(QString::number(RecordId(k, entry)), entry.Date, entry.Time, FinaliseTime(entry.Duration),
             PlainNumber(entry.Sent), PlainNumber(entry.Rcvd), entry.IPAddress);
}

QStringList RecordDetailsLines(std::int32_t k, const HistoryEntry& entry)
{
    return {HistoryText::tr("This records data:"),
            QString(),
            HistoryText::tr("ID:  \t\t") + QString::number(RecordId(k, entry)),
            HistoryText::tr("Date:\t\t") + entry.Date,
            HistoryText::tr("Time:\t\t") + entry.Time,
            HistoryText::tr("Duration:  \t") + FinaliseTime(entry.Duration),
            HistoryText::tr("Bytes sent:\t") + PlainNumber(entry.Sent),
            HistoryText::tr("Bytes rcvd:\t") + PlainNumber(entry.Rcvd),
            HistoryText::tr("IP address:\t") + entry.IPAddress};
}

} // namespace nettal
