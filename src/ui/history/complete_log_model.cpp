/*
 * Answers a Qt view's questions about a list of entries that it refers to and does not copy,
 * showing row r as record r + 1. The list must outlive the model and may change only between
 * beginChange and endChange.
 */
#include "ui/history/complete_log_model.h"

#include "ui/history/history_texts.h"

namespace nettal {

CompleteLogModel::CompleteLogModel(const QList<HistoryEntry>& entries, QObject* parent)
    : QAbstractTableModel(parent), entries_(entries)
{
}

int CompleteLogModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int CompleteLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : LogColumnCount; }

QVariant CompleteLogModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= entries_.size())
        return {};
    return LogCellText(index.row() + 1, entries_.at(index.row()), index.column());
}

QVariant CompleteLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return LogColumnHeader(section);
}

} // namespace nettal
