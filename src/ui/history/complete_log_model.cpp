/*
 * Feeds the log table from a list of entries held elsewhere, which must outlive the model and
 * change only between beginChange and endChange. Cells are formed on demand by two routes: data
 * returns a QVariant, while cellText writes numbers and durations straight into the caller's
 * buffer or points at the stored text. Where that quick route yields nothing, it falls back on
 * LogCellText, which data uses too.
 */
#include "ui/history/complete_log_model.h"

#include "ui/history/history_texts.h"

#include "format/value_format.h"
#include "platform/platform.h"

#include <charconv>
#include <cstdint>

namespace nettal {

CompleteLogModel::CompleteLogModel(const QList<HistoryEntry>& entries, QObject* parent)
    : QAbstractTableModel(parent), entries_(entries)
{
}

int CompleteLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int CompleteLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : LogColumnCount; }

QVariant CompleteLogModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= entries_.size())
        return {};
    return LogCellText(index.row() + 1, entries_.at(index.row()), index.column());
}

namespace {

static_assert(CellTextSource::BufferSize >= FinalisedTimeMaxChars);

// PlainNumber's text without a QString; nullptr where the locale's decimal point is not one
// Latin-1 character.
char* AppendPlainNumber(char* out, Fixed64 value)
{
    const std::int64_t raw = value.raw();
    // Negating in unsigned arithmetic also gives the right magnitude for the lowest 64-bit value,
    // which has no positive counterpart.
    const std::uint64_t magnitude = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    const auto scale = static_cast<std::uint64_t>(Fixed64::Scale);
    std::uint64_t fraction = magnitude % scale;
    char point = 0;
    if (fraction != 0) {
        const QString decimalPoint = platform().locale.decimalPoint();
        if (decimalPoint.size() != 1 || decimalPoint.at(0).unicode() > 0xff)
            return nullptr;
        point = static_cast<char>(decimalPoint.at(0).unicode());
    }
    if (raw < 0)
        *out++ = '-';
    out = std::to_chars(out, out + 24, magnitude / scale).ptr;
    if (fraction != 0) {
        *out++ = point;
        // Four digits with their trailing zeros dropped.
        int digits = 4;
        // Ends because fraction is not zero here. With a scale of 10000, raw 10500 leaves fraction
        // 500, cut to 5 with digits 2; filling from the right then writes "05", so the text is
        // "1.05".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        char* const end = out + digits;
        for (char* at = end; at != out; fraction /= 10)
            *--at = static_cast<char>('0' + fraction % 10);
        out = end;
    }
    return out;
}

} // namespace

// Returns the length written to buffer, or -1 when text points at the result. The caller passes
// text as null: columns without a case, and numbers AppendPlainNumber gives up on, reach the
// fallback only that way. A placeholder lasts until the next call that needs one.
qsizetype CompleteLogModel::cellText(int row, int column, char* buffer, const QString*& text) const
{
    const HistoryEntry& entry = entries_.at(row);
    char* end = nullptr;
    switch (column) {
    case LogId: end = std::to_chars(buffer, buffer + 16, RecordId(row + 1, entry)).ptr; break;
    case LogDuration: end = AppendFinalisedTime(buffer, entry.Duration); break;
    case LogSent: end = AppendPlainNumber(buffer, entry.Sent); break;
    case LogRcvd: end = AppendPlainNumber(buffer, entry.Rcvd); break;
    case LogDate: text = &entry.Date; break;
    case LogTime: text = &entry.Time; break;
    case LogIPAddress: text = &entry.IPAddress; break;
    default: break;
    }
    if (end)
        return end - buffer;
    // Shared texts are handed on as they are; an empty one shows its placeholder.
    if (!text || text->isEmpty()) {
        placeholder_ = LogCellText(row + 1, entry, column);
        text = &placeholder_;
    }
    return -1;
}

QVariant CompleteLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return LogColumnHeader(section);
}

} // namespace nettal
