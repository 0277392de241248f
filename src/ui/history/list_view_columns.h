#pragma once

#include <QString>

class QAbstractItemView;

namespace nettal {

// A model that hands out its cell texts without forming a QVariant or, for numbers, a
// string, so fitting the columns of a long list need not go through data() for every cell.
class CellTextSource {
public:
    static constexpr int BufferSize = 96;

    // The display text of the cell: Latin-1 in `buffer` (BufferSize chars) with its length
    // returned, or -1 with `text` pointing at it (valid until the next call).
    virtual qsizetype cellText(int row, int column, char* buffer, const QString*& text) const = 0;

    virtual ~CellTextSource() = default;
};

// Column headers of a list in report view as push buttons (sortable) or flat labels.
void SetSortHeader(QAbstractItemView* list, bool sortable);

// Sizes every column of a list in report view to its widest cell text, or to the widest of
// the cell texts and the header when includeHeader is true.
void SetOptimalHeaderWidth(QAbstractItemView* list, bool includeHeader);

} // namespace nettal
