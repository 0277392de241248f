#include "ui/history/history_texts.h"

#include "platform/platform.h"
#include "ui/main/format/value_format.h"

namespace nettal {

namespace {

QString OrPlaceholder(const QString& text, const char* placeholder)
{
    return text.isEmpty() ? QLatin1String(placeholder) : text;
}

} // namespace

QString LogColumnHeader(int column)
{
    static const char* const headers[LogColumnCount] = {"ID",         "Date",       "Time",      "Duration",
                                                        "Bytes sent", "Bytes rcvd", "IP address"};
    return column >= 0 && column < LogColumnCount ? QLatin1String(headers[column]) : QString();
}

QString PlainNumber(Fixed64 value) { return value.toText(platform().locale); }

QString LogCellText(std::int32_t k, const HistoryEntry& entry, int column)
{
    switch (column) {
    case LogId: return QString::number(RecordId(k, entry));
    case LogDate: return OrPlaceholder(entry.Date, "(no date)");
    case LogTime: return OrPlaceholder(entry.Time, "(no time)");
    case LogDuration: return FinaliseTime(entry.Duration);
    case LogSent: return PlainNumber(entry.Sent);
    case LogRcvd: return PlainNumber(entry.Rcvd);
    case LogIPAddress: return OrPlaceholder(entry.IPAddress, "[no IP logged]");
    default: return {};
    }
}

QString RangeBoxText(std::int32_t k, const HistoryEntry& entry)
{
    return QString::number(RecordId(k, entry)) + QStringLiteral(".) ") + entry.Date + QLatin1Char('/') + entry.Time
        + QStringLiteral(" (") + FinaliseTime(entry.Duration) + QStringLiteral(") S:") + PlainNumber(entry.Sent)
        + QStringLiteral("; R:") + PlainNumber(entry.Rcvd) + QStringLiteral(" (IP: ") + entry.IPAddress
        + QLatin1Char(')');
}

QStringList RecordDetailsLines(std::int32_t k, const HistoryEntry& entry)
{
    return {QStringLiteral("This records data:"),
            QString(),
            QStringLiteral("ID:  \t\t") + QString::number(RecordId(k, entry)),
            QStringLiteral("Date:\t\t") + entry.Date,
            QStringLiteral("Time:\t\t") + entry.Time,
            QStringLiteral("Duration:  \t") + FinaliseTime(entry.Duration),
            QStringLiteral("Bytes sent:\t") + PlainNumber(entry.Sent),
            QStringLiteral("Bytes rcvd:\t") + PlainNumber(entry.Rcvd),
            QStringLiteral("IP address:\t") + entry.IPAddress};
}

} // namespace nettal
