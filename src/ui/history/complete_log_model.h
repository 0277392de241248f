#pragma once

#include <QAbstractTableModel>

#include "ui/history/history_entry.h"
#include "ui/history/list_view_columns.h"

namespace nettal {

// The complete log over the imported entries: one row per entry, in record order, seven
// columns. Cell texts are made when the view asks, so a long history costs no widget items.
class CompleteLogModel final : public QAbstractTableModel, public CellTextSource {
    Q_OBJECT
public:
    CompleteLogModel(const QList<HistoryEntry>& entries, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The display text as data() gives it; numbers and durations as Latin-1.
    qsizetype cellText(int row, int column, char* buffer, const QString*& text) const override;

    // Around a change of the entries: the view drops its rows first and takes the new ones after.
    void beginChange() { beginResetModel(); }
    void endChange() { endResetModel(); }

private:
    const QList<HistoryEntry>& entries_;
    mutable QString placeholder_; // the text cellText points at for an empty one
};

} // namespace nettal
