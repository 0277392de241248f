#pragma once

class QAbstractItemView;

namespace nettal {

// Column headers of a list in report view as push buttons (sortable) or flat labels.
void SetSortHeader(QAbstractItemView* list, bool sortable);

// Sizes every column of a list in report view to its widest cell text, or to the widest of
// the cell texts and the header when includeHeader is true.
void SetOptimalHeaderWidth(QAbstractItemView* list, bool includeHeader);

} // namespace nettal
